/*
 * Checks the emulated INT 10h text services and the video memory behind them. Tests draw through
 * Pc, raw interrupts or direct word stores, then compare the cells and cursor in a Screen taken
 * from the machine, or the words in the BIOS data area. The fixture starts in colour mode 3, and a
 * derived one repeats the basics in monochrome mode 7. The last tests cover the retrace bit of the
 * status port and the exceptions for calls that cannot be served.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/pc.h"
#include "platform/test_support.h"

namespace docshow::platform {
namespace {

using testing::MemoryFileSystem;
using testing::RowText;
using testing::ScriptedHost;

class VideoTest : public ::testing::Test {
 protected:
  explicit VideoTest(uint8_t mode = 3)
      : machine_(host_, files_, MachineOptions{.video_mode = mode}), pc_(machine_, 0x0800) {}

  // Sends each byte through the teletype service, so CR, LF, BS and BEL act as controls instead of
  // being drawn.
  void Type(std::string_view text) {
    for (const char c : text) {
      pc_.Teletype(static_cast<uint8_t>(c));
    }
  }
  // Every row r shows 'A' + r in every column, in attribute r.
  void FillRows() {
    // Writing cells leaves the cursor where it was, so each row sets its own start. Row 0 becomes
    // 'A' in attribute 0 and row 24 'Y' in attribute 24, which lets a test tell where a moved row
    // came from.
    for (uint8_t row = 0; row < Screen::kRows; ++row) {
      pc_.SetCursor(row, 0);
      pc_.WriteCharAndAttribute(static_cast<uint8_t>('A' + row), row, Screen::kColumns);
    }
  }
  // Column `column` of rows 0..count-1 as one string.
  std::string Column(int column, int count) const {
    const Screen screen = machine_.screen();
    std::string text;
    for (int row = 0; row < count; ++row) {
      text.push_back(static_cast<char>(screen.at(row, column).character));
    }
    return text;
  }

  ScriptedHost host_;
  MemoryFileSystem files_;
  Machine machine_;
  Pc pc_;
};

TEST_F(VideoTest, TeletypeMovesTheCursorAsTheBiosDoes) {
  struct Case {
    const char* name;
    uint8_t row, column;
    std::string bytes;
    int want_row, want_column;
  };
  const Case cases[] = {
      {"text advances", 3, 10, "ab", 3, 12},
      {"CR returns to column 0", 3, 10, "\r", 3, 0},
      {"LF keeps the column", 3, 10, "\n", 4, 10},
      {"BS moves left", 3, 10, "\b", 3, 9},
      {"BS stops at column 0", 3, 0, "\b", 3, 0},
      {"BEL does not move", 3, 10, "\a", 3, 10},
      {"the end of a row wraps", 3, 79, "x", 4, 0},
      {"LF on the bottom row stays there", 24, 5, "\n", 24, 5},
      {"the end of the screen wraps to the bottom row", 24, 79, "x", 24, 0},
      {"a tab is a glyph", 3, 10, "\t", 3, 11},
  };
  // The cursor is set afresh for each case and only its position is compared, so text or scrolling
  // left by earlier cases does not matter.
  for (const Case& c : cases) {
    pc_.SetCursor(c.row, c.column);
    Type(c.bytes);
    const CursorPosition cursor = pc_.ReadCursor();
    EXPECT_EQ(cursor.row, c.want_row) << c.name;
    EXPECT_EQ(cursor.column, c.want_column) << c.name;
  }
}

TEST_F(VideoTest, TeletypeWritesKeepingTheCellAttributeAndBeepsOnBel) {
  // A count of 0 blanks the whole window. Attribute 1Eh differs from the 07h of a mode set, so the
  // checks below show that teletype keeps what it finds.
  pc_.ScrollDown(0, {0, 0, 24, 79}, 0x1E);
  pc_.SetCursor(2, 0);
  Type("Hi\a\x01");
  const Screen screen = machine_.screen();
  // BEL takes up no cell, so character 01h lands in column 2, right after "Hi".
  EXPECT_EQ(RowText(screen, 2).substr(0, 4), std::string("Hi\x01 "));
  EXPECT_EQ(screen.at(2, 0), (Cell{'H', 0x1E}));
  EXPECT_EQ(screen.at(2, 2), (Cell{0x01, 0x1E}));
  EXPECT_EQ(host_.beeps, 1);
}

TEST_F(VideoTest, LineFeedOnTheBottomRowScrollsTheWholeScreen) {
  FillRows();
  pc_.SetCursor(24, 7);
  pc_.WriteCharAndAttribute('Q', 0x4E, 1);  // the cell under the cursor gives the new row's colour
  Type("\n");
  const Screen screen = machine_.screen();
  // Row 0 ('A') is gone, 'B' to 'Y' fill rows 0 to 23, and the new bottom row is blank.
  EXPECT_EQ(Column(0, 25), "BCDEFGHIJKLMNOPQRSTUVWXY ");
  EXPECT_EQ(screen.at(23, 7), (Cell{'Q', 0x4E}));
  EXPECT_EQ(screen.at(24, 0), (Cell{' ', 0x4E}));
  EXPECT_EQ(screen.at(24, 79), (Cell{' ', 0x4E}));
  EXPECT_EQ(screen.at(0, 0).attribute, 1);  // row 1 moved up with its attribute
}

TEST_F(VideoTest, WrappingAtTheEndOfTheScreenScrollsInTheAttributeOfTheNewCursorCell) {
  FillRows();
  pc_.SetCursor(24, 79);
  Type("z");
  const Screen screen = machine_.screen();
  // The 'z' is written at row 24 first, and the wrap then scrolls it up to row 23. It keeps
  // attribute 24 from FillRows, which the new row also takes from the cell at column 0.
  EXPECT_EQ(screen.at(23, 79), (Cell{'z', 24}));
  EXPECT_EQ(screen.at(24, 0), (Cell{' ', 24}));
  EXPECT_EQ(screen.cursor_row, 24);
  EXPECT_EQ(screen.cursor_column, 0);
}

TEST_F(VideoTest, ScrollsMoveOnlyTheWindowAndBlankInTheFillAttribute) {
  struct Case {
    const char* name;
    bool up;
    uint8_t lines;
    std::string column_2;  // rows 0..5 after the scroll; the window is rows 1..4, columns 2..5
  };
  // Rows 1 to 4 start as B, C, D, E. Down two moves B and C to rows 3 and 4 and blanks rows 1 and
  // 2, giving "A  BCF"; with 4 or more lines no source row is left inside the window.
  const Case cases[] = {
      {"up one", true, 1, "ACDE F"},
      {"up two", true, 2, "ADE  F"},
      {"down one", false, 1, "A BCDF"},
      {"down two", false, 2, "A  BCF"},
      {"up 0 blanks", true, 0, "A    F"},
      {"down 0 blanks", false, 0, "A    F"},
      {"up by the height blanks", true, 4, "A    F"},
      {"down by more than the height blanks", false, 9, "A    F"},
  };
  for (const Case& c : cases) {
    // The previous case changed the window, so the pattern is drawn again.
    FillRows();
    const Window window{1, 2, 4, 5};
    if (c.up) {
      pc_.ScrollUp(c.lines, window, 0x5A);
    } else {
      pc_.ScrollDown(c.lines, window, 0x5A);
    }
    // Columns 2 and 5 are the edges of the window and must move alike; columns 1 and 6 lie just
    // outside and must not change.
    EXPECT_EQ(Column(2, 6), c.column_2) << c.name;
    EXPECT_EQ(Column(5, 6), c.column_2) << c.name;
    EXPECT_EQ(Column(1, 6), "ABCDEF") << c.name;
    EXPECT_EQ(Column(6, 6), "ABCDEF") << c.name;
    const Screen screen = machine_.screen();
    for (int row = 1; row <= 4; ++row) {
      const Cell cell = screen.at(row, 3);
      // A moved cell brings its own attribute along, such as 2 with 'C', while a blanked cell
      // takes the fill 5Ah.
      EXPECT_EQ(cell.attribute, cell.character == ' ' ? 0x5A : cell.character - 'A')
          << c.name << " row " << row;
    }
  }
}

TEST_F(VideoTest, BlankingTheWholeScreenAndAWindowPastItsEdge) {
  FillRows();
  pc_.ScrollDown(0, {20, 70, 30, 90}, 0x2F);  // cut at row 24 and column 79
  Screen screen = machine_.screen();
  // These two cells lie just above and just left of the window, so they keep their letters.
  EXPECT_EQ(screen.at(19, 75).character, 'T');
  EXPECT_EQ(screen.at(20, 69).character, 'U');
  EXPECT_EQ(screen.at(24, 79), (Cell{' ', 0x2F}));
  EXPECT_EQ(screen.at(20, 70), (Cell{' ', 0x2F}));

  pc_.ScrollDown(0, {0, 0, 24, 79}, 0x1F);
  screen = machine_.screen();
  for (const Cell& cell : screen.cells) {
    ASSERT_EQ(cell, (Cell{' ', 0x1F}));
  }
}

TEST_F(VideoTest, WriteCharAndAttributeFillsCountCellsFromTheCursorWithoutMovingIt) {
  pc_.SetCursor(2, 78);
  // Five cells from column 78 cover columns 78 and 79 of row 2, then columns 0 to 2 of row 3.
  pc_.WriteCharAndAttribute(0x07, 0x70, 5);  // BEL is a glyph here
  const Screen screen = machine_.screen();
  EXPECT_EQ(screen.at(2, 77), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.at(2, 78), (Cell{0x07, 0x70}));
  EXPECT_EQ(screen.at(3, 2), (Cell{0x07, 0x70}));
  EXPECT_EQ(screen.at(3, 3), (Cell{' ', 0x07}));
  EXPECT_EQ(screen.cursor_row, 2);
  EXPECT_EQ(screen.cursor_column, 78);
  EXPECT_EQ(host_.beeps, 0);

  pc_.SetCursor(24, 78);
  // The start is cell 24 * 80 + 78 = 1998 of 2000, so only two of the ten cells are written.
  pc_.WriteCharAndAttribute('e', 0x70, 10);  // stops at the end of the page
  EXPECT_EQ(machine_.screen().at(24, 79), (Cell{'e', 0x70}));
}

TEST_F(VideoTest, TheCursorIsKeptPerPageInTheBiosDataArea) {
  pc_.SetCursor(5, 6);
  // Raw registers are used here to name page 1 in BH. DX = 0102h means row 1, column 2.
  Registers regs;
  regs.set_ah(0x02);
  regs.set_bh(1);
  regs.dx = 0x0102;
  machine_.Interrupt(0x10, regs);
  // Each page has one word with the row in the high byte: page 0 at 50h, page 1 at 52h. Moving the
  // cursor of page 1 leaves that of page 0 alone.
  EXPECT_EQ(machine_.memory().Read16(0x40, 0x50), 0x0506);
  EXPECT_EQ(machine_.memory().Read16(0x40, 0x52), 0x0102);
  EXPECT_EQ(pc_.ReadCursor().row, 5);
  EXPECT_EQ(pc_.ReadCursor().column, 6);
}

TEST_F(VideoTest, BiosOutputAndDirectStoresShareColourVideoMemory) {
  EXPECT_EQ(pc_.GetVideoMode(), 3);
  Registers regs;
  regs.set_ah(0x0F);
  machine_.Interrupt(0x10, regs);
  // The service returns the column count in AH, over the function number passed in.
  EXPECT_EQ(regs.ah(), 80);
  EXPECT_EQ(regs.bh(), 0);

  // Row 1, column 2 is at byte (80 + 2) * 2 = 164. The low byte 41h is the character 'A', the high
  // byte 1Fh its attribute.
  pc_.StoreWord(0xB800, (1 * 80 + 2) * 2, 0x1F41);
  pc_.StoreWord(0xB000, 0, 0x7058);  // not the adapter of this mode
  const Screen screen = machine_.screen();
  EXPECT_EQ(screen.at(1, 2), (Cell{'A', 0x1F}));
  EXPECT_EQ(screen.at(0, 0), (Cell{' ', 0x07}));
}

class MonochromeVideoTest : public VideoTest {
 protected:
  MonochromeVideoTest() : VideoTest(7) {}
};

TEST_F(MonochromeVideoTest, ModeSevenUsesSegmentB000AndPort3BA) {
  EXPECT_EQ(pc_.GetVideoMode(), 7);
  Type("M");
  EXPECT_EQ(machine_.memory().Read8(0xB000, 0), 'M');
  // Offset 2 is the second cell of row 0, after the 'M' that teletype put at offset 0.
  pc_.StoreWord(0xB000, 2, 0x7058);
  const Screen screen = machine_.screen();
  EXPECT_EQ(screen.mode, 7);
  EXPECT_EQ(screen.at(0, 1), (Cell{'X', 0x70}));
  // Two reads in a row must differ, whichever is evaluated first, so a program polling the port
  // sees it change.
  EXPECT_NE(pc_.In(0x3BA), pc_.In(0x3BA));
}

// "Wait while the retrace bit is set, then wait until it is set" as direct output does it.
int ReadsToWaitForRetrace(Pc& pc, uint16_t port) {
  // Counts the port reads of both loops. The limit of 100 makes a stuck bit fail the test instead
  // of hanging it; a bit that is clear and then set gives 2.
  int reads = 0;
  while (++reads < 100 && (pc.In(port) & 1) != 0) {
  }
  while (++reads < 100 && (pc.In(port) & 1) == 0) {
  }
  return reads;
}

TEST_F(VideoTest, TheStatusPortRetraceBitComesAndGoes) {
  // Further rounds start from wherever the last one left the bit, so it must keep changing.
  for (int round = 0; round < 3; ++round) {
    EXPECT_LE(ReadsToWaitForRetrace(pc_, 0x3DA), 5) << "round " << round;
  }
  EXPECT_EQ(pc_.In(0x3BA), 0xFF);  // no monochrome adapter in a colour mode
  EXPECT_EQ(pc_.In(0x60), 0xFF);
}

TEST_F(VideoTest, AServiceCalledWithInterruptsDisabledIsAFault) {
  pc_.DisableInterrupts();
  EXPECT_TRUE(!machine_.InterruptsEnabled());
  EXPECT_THROW(pc_.SetCursor(0, 0), ProgramFault);
  pc_.EnableInterrupts();
  // The same call works once interrupts are on again, so the fault does not outlast its cause.
  EXPECT_NO_THROW(pc_.SetCursor(0, 0));
}

TEST_F(VideoTest, AnUnknownFunctionIsReportedWithVectorAndFunction) {
  Registers regs;
  regs.set_ah(0x00);  // set video mode: the PC never changes it
  // The exception is caught by hand because its text must name both vector and function. FAIL
  // leaves the test at once if nothing was thrown.
  try {
    machine_.Interrupt(0x10, regs);
    FAIL() << "no exception";
  } catch (const UnsupportedService& error) {
    EXPECT_NE(std::string(error.what()).find("INT 10h function AH=00h"), std::string::npos)
        << error.what();
  }
  // Here it is the vector, 13h, that is not served, not just one function of it.
  EXPECT_THROW(machine_.Interrupt(0x13, regs), UnsupportedService);
}

}  // namespace
}  // namespace docshow::platform
