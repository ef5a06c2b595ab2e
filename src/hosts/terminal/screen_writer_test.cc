#include "hosts/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/test_terminal.h"

namespace docshow::hosts {
namespace {

using platform::Cell;
using platform::Screen;
using testing::BlankScreen;
using testing::Put;
using testing::TestTerminal;

// A screen like the viewer's: title bar, text area, status line.
Screen ViewerScreen(int top_line) {
  Screen screen = BlankScreen(0x1F);
  Put(screen, 0, 0, std::string(30, ' ') + "A short document", 0x70);
  for (int row = 1; row <= 23; ++row) {
    const int line = top_line + row;
    Put(screen, row, 2, "Line " + std::to_string(line), 0x1F);
    if (line % 7 == 0) {
      Put(screen, row, 10, "\xC4\xC4\xC4\xC4\xC4\xC4\xB3 brown", 0x16);
    }
  }
  Put(screen, 24, 0, std::string(63, ' ') + "Row=0001 Col=001 ", 0x70);
  screen.cursor_row = 24;
  screen.cursor_column = 79;
  return screen;
}

// What the test terminal must hold in terminal cell (row, column) for frame cell (r, c).
TestTerminal::Cell Expected(const TerminalCell& cell, const GlyphSet& set, ColourDepth depth) {
  TestTerminal::Cell out;
  const EncodedGlyph glyph = EncodeGlyph(cell.glyph, set);
  out.text = (glyph.line_drawing ? "acs:" : "") + std::string(glyph.text());
  out.bold = cell.style.bold;
  out.underline = cell.style.underline;
  out.blink = cell.style.blink;
  out.reverse = cell.style.reverse;
  if (depth == ColourDepth::kDirect) {
    const auto rgb = [](uint8_t colour) {
      const Rgb c = PcColour(TerminalColour(colour));
      return 0x1000000 + (c.red << 16) + (c.green << 8) + c.blue;
    };
    out.foreground = rgb(cell.style.foreground);
    out.background = rgb(cell.style.background);
  } else if (depth != ColourDepth::kNone) {
    out.foreground = cell.style.foreground;
    out.background = cell.style.background;
  }
  return out;
}

// What a cell looks like: a blank shows its background only.
TestTerminal::Cell Look(TestTerminal::Cell cell) {
  if (cell.text == " " && !cell.reverse && !cell.underline) {
    cell.foreground = -1;
    cell.bold = cell.blink = false;
  }
  return cell;
}

// Every cell of the terminal: the frame inside the viewport, default blanks around it.
void ExpectShows(const TestTerminal& terminal, const Frame& frame, const Viewport& viewport,
                 const GlyphSet& set, ColourDepth depth, const std::string& name) {
  int wrong = 0;
  for (int row = 0; row < viewport.terminal_rows; ++row) {
    for (int column = 0; column < viewport.terminal_columns; ++column) {
      const int r = row - viewport.top + viewport.first_row;
      const int c = column - viewport.left;
      const bool inside =
          r >= viewport.first_row && r < Frame::kRows && c >= 0 && c < Frame::kColumns;
      const TestTerminal::Cell want =
          inside ? Expected(frame.at(r, c), set, depth) : TestTerminal::Cell{};
      if (Look(terminal.at(row, column)) != Look(want) && ++wrong <= 3) {
        ADD_FAILURE() << name << ": cell (" << row << "," << column << ") shows \""
                      << terminal.at(row, column).text << "\" fg "
                      << terminal.at(row, column).foreground << " bg "
                      << terminal.at(row, column).background << ", want \"" << want.text << "\" fg "
                      << want.foreground << " bg " << want.background;
      }
    }
  }
  EXPECT_EQ(terminal.unknown(), "") << name;
}

struct TerminalSetup {
  const char* name;
  int rows, columns;
  ColourDepth depth;
  bool utf8;
  bool bce = false;
};

TEST(ScreenWriterTest, LeavesTheTerminalShowingEveryFrame) {
  const TerminalSetup setups[] = {
      {"80x25, 16 colours", 25, 80, ColourDepth::kSixteen, true},
      {"80x24: the title bar goes", 24, 80, ColourDepth::kSixteen, true},
      {"120x40: centred", 40, 120, ColourDepth::kSixteen, true},
      {"direct colour", 25, 80, ColourDepth::kDirect, true},
      {"8 colours", 25, 80, ColourDepth::kEight, true},
      {"no colours", 25, 80, ColourDepth::kNone, true},
      {"not UTF-8: line drawing", 25, 80, ColourDepth::kSixteen, false},
      {"bce, ech, rep", 25, 80, ColourDepth::kSixteen, true, true},
      {"bce, centred", 30, 100, ColourDepth::kSixteen, true, true},
      {"bce, 80x24", 24, 80, ColourDepth::kDirect, false, true},
  };
  for (const TerminalSetup& setup : setups) {
    TerminalCapabilities caps = testing::XtermCapabilities(setup.bce);
    caps.direct_colour = setup.depth == ColourDepth::kDirect;
    caps.colours = setup.depth == ColourDepth::kEight ? 8 : 256;
    if (setup.depth == ColourDepth::kNone) {
      caps.set_foreground.clear();
      caps.set_background.clear();
    }
    ASSERT_EQ(caps.depth(), setup.depth) << setup.name;
    const GlyphSet set{setup.utf8, setup.utf8 ? "" : caps.line_drawing_chars};
    const GlyphTable glyphs = MakeGlyphTable(set);
    const Palette palette = MakePalette(setup.depth);
    Viewport viewport;
    viewport.terminal_rows = setup.rows;
    viewport.terminal_columns = setup.columns;
    viewport.left = (setup.columns - 80) / 2;
    viewport.top = setup.rows == 24 ? 0 : (setup.rows - 25) / 2;
    viewport.first_row = setup.rows == 24 ? 1 : 0;

    ScreenWriter writer(caps, set);
    TestTerminal terminal(setup.rows, setup.columns, setup.bce);
    terminal.utf8_ = setup.utf8;
    // The first screen, a page further, one line further and back, a prompt on the status line.
    std::vector<Screen> screens = {ViewerScreen(0), ViewerScreen(23), ViewerScreen(24),
                                   ViewerScreen(23)};
    Screen prompt = screens.back();
    Put(prompt, 24, 0, "Find: needle", 0x70);
    Put(prompt, 24, 12, std::string(51, ' '), 0x71);
    prompt.cursor_row = 24;
    prompt.cursor_column = 12;
    screens.push_back(prompt);
    for (size_t step = 0; step < screens.size(); ++step) {
      const Frame frame = BuildFrame(screens[step], glyphs, palette);
      std::string bytes;
      writer.Draw(frame, viewport, screens[step].cursor_row, screens[step].cursor_column, bytes);
      terminal.Feed(bytes);
      const std::string name = std::string(setup.name) + ", screen " + std::to_string(step);
      ExpectShows(terminal, frame, viewport, set, setup.depth, name);
      EXPECT_EQ(terminal.cursor_row(), viewport.top + screens[step].cursor_row - viewport.first_row)
          << name;
      EXPECT_EQ(terminal.cursor_column(), viewport.left + screens[step].cursor_column) << name;
    }
  }
}

TEST(ScreenWriterTest, SendsThePcColoursWhereTheTerminalTakesAnyColour) {
  TerminalCapabilities caps = testing::XtermCapabilities();
  caps.direct_colour = true;
  const GlyphSet set{true, ""};
  Screen screen = BlankScreen(0x06);  // brown on black
  std::string bytes;
  ScreenWriter(caps, set).Draw(BuildFrame(screen, MakeGlyphTable(set), MakePalette(caps.depth())),
                               Viewport{}, 0, 0, bytes);
  // Both colours in one SGR, brown (AA5500h) on black.
  EXPECT_NE(bytes.find("\x1b[38;2;170;85;0;48;2;0;0;0m"), std::string::npos) << bytes;
}

TEST(ScreenWriterTest, SendsOnlyTheChangedCells) {
  const TerminalCapabilities caps = testing::XtermCapabilities();
  const GlyphSet set{true, ""};
  const GlyphTable glyphs = MakeGlyphTable(set);
  const Palette palette = MakePalette(caps.depth());
  ScreenWriter writer(caps, set);
  Screen screen = ViewerScreen(0);
  std::string bytes;
  writer.Draw(BuildFrame(screen, glyphs, palette), Viewport{}, 24, 79, bytes);
  bytes.clear();
  writer.Draw(BuildFrame(screen, glyphs, palette), Viewport{}, 24, 79, bytes);
  EXPECT_EQ(bytes, "") << "nothing changed";
  Put(screen, 24, 70, "2", 0x70);
  writer.Draw(BuildFrame(screen, glyphs, palette), Viewport{}, 24, 79, bytes);
  EXPECT_EQ(bytes, "\x1b[25;71H2\x1b[8C") << "the pen is still the status line's";
}

}  // namespace
}  // namespace docshow::hosts

namespace docshow::hosts {
namespace {

// The bytes of the last of `screens`, drawn one after the other (the first in full).
std::string BytesOfLastChange(const TerminalCapabilities& caps,
                              const std::vector<Screen>& screens) {
  const GlyphSet set{true, ""};
  const GlyphTable glyphs = MakeGlyphTable(set);
  const Palette palette = MakePalette(caps.depth());
  ScreenWriter writer(caps, set);
  std::string bytes;
  for (const Screen& screen : screens) {
    bytes.clear();
    writer.Draw(BuildFrame(screen, glyphs, palette), Viewport{}, 24, 79, bytes);
  }
  return bytes;
}

// The bytes of going from `from` to `to` (after `from` was drawn in full).
std::string BytesOfChange(const TerminalCapabilities& caps, const Screen& from, const Screen& to) {
  return BytesOfLastChange(caps, {from, to});
}

TEST(ScreenWriterTest, MovesTheTextByOneLineWithATerminalScroll) {
  Screen before = ViewerScreen(0);
  Screen after = ViewerScreen(1);
  Put(after, 24, 63, "Row=0002", 0x70);
  // The region of the text rows, a line feed at its bottom, the new row, the Row digit.
  const std::string down = "\x1b[2;24r\x1b[24;1H\n";
  const std::string no_bce = BytesOfChange(testing::XtermCapabilities(false), before, after);
  EXPECT_EQ(no_bce.rfind(down, 0), 0u) << no_bce;
  // The scroll (16 bytes), the pen and 80 cells of the new row (90), the digit with its move and
  // pen (19), the cursor back (4).
  EXPECT_LE(no_bce.size(), 130u) << no_bce;
  const std::string bce = BytesOfChange(testing::XtermCapabilities(true), before, after);
  EXPECT_LE(bce.size(), 60u) << "the new row's blanks are erased: " << bce;
  const std::string up = BytesOfChange(testing::XtermCapabilities(false), after, before);
  EXPECT_NE(up.find("\x1b[2;24r\x1b[2;1H\x1bM"), std::string::npos) << up;
  // The next line down and back up: the region stands, and the line feed or reverse index goes
  // from the start of the edge row, where the row that comes in is written from.
  Screen later = ViewerScreen(2);
  Put(later, 24, 63, "Row=0003", 0x70);
  const std::string next =
      BytesOfLastChange(testing::XtermCapabilities(true), {before, after, later});
  EXPECT_EQ(next.rfind("\x1b[24;1H\n\x1b[97;44m  Line 25", 0), 0u) << next;
  const std::string back =
      BytesOfLastChange(testing::XtermCapabilities(true), {before, after, later, after});
  EXPECT_EQ(back.rfind("\x1b[2;1H\x1bM\x1b[97;44m", 0), 0u) << back;
}

}  // namespace
}  // namespace docshow::hosts
