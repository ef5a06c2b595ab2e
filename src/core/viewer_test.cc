// The viewer's spine through the player: start-up, the first screen, the output switch, the
// video-mode check and the way out.
#include <gtest/gtest.h>

#include <string>

#include "image/layout.h"
#include "test_support/assert_ok.h"
#include "testing/viewer_kit.h"

namespace docshow::core {
namespace {

using testing::AttributeAt;
using testing::Attributes;
using testing::NumberedLines;
using testing::PlayText;
using testing::Row;
using testing::TrimmedRow;

const std::string kForty = NumberedLines(40);

TEST(ViewerStartUp, ShowsTitleFirstPageAndStatusLine) {
  const testing::Played played = PlayText(kForty, "");
  ASSERT_OK(played);
  const platform::Screen& screen = played.final_screen();
  EXPECT_FALSE(played.last().ended);
  // A four-character title is centred: 38 zero bytes before it.
  EXPECT_EQ(Row(screen, 0), std::string(38, ' ') + "Test" + std::string(38, ' '));
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(AttributeAt(screen, 0, column), 0x70);
  }
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(TrimmedRow(screen, row), "Line " + std::to_string(row - 1)) << "row " << row;
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(AttributeAt(screen, row, column), 0x1F) << row << "," << column;
    }
  }
  EXPECT_EQ(Row(screen, 24),
            "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B"
            ",PgUp,PgDn,Home,End,Row=0001,Col=001 ");
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(AttributeAt(screen, 24, column), 0x70);
  }
  // With BIOS output the cursor ends on the status line's last cell.
  EXPECT_EQ(screen.cursor_row, 24);
  EXPECT_EQ(screen.cursor_column, 79);
}

TEST(ViewerExit, EscKeepsTheScreenAndBlanksRow24) {
  const testing::Played played = PlayText(kForty, "dump Esc");
  ASSERT_OK(played);
  ASSERT_EQ(played.snapshots.size(), 2u);
  const platform::Screen& before = played.screen(0);
  const platform::Screen& after = played.final_screen();
  EXPECT_TRUE(played.last().ended);
  EXPECT_EQ(played.last().exit_code, 0);
  for (int row = 0; row <= 23; ++row) {
    EXPECT_EQ(Row(after, row), Row(before, row)) << "row " << row;
    EXPECT_EQ(Attributes(after, row), Attributes(before, row)) << "row " << row;
  }
  EXPECT_EQ(Row(after, 24), std::string(80, ' '));
  for (int column = 0; column < 80; ++column) {
    EXPECT_EQ(AttributeAt(after, 24, column), 0x17);
  }
  EXPECT_EQ(after.cursor_row, 23);
  EXPECT_EQ(after.cursor_column, 0);
}

TEST(ViewerOutputSwitch, BothPathsDrawTheSameCells) {
  struct Case {
    const char* keys;
    int mode;
  };
  // Each case redraws after the switch (PgDn), so the other path draws the whole screen.
  for (const Case& c : {Case{"PgDn", 3}, Case{"S PgDn", 3}, Case{"s PgDn", 3}, Case{"S s PgDn", 3},
                        Case{"PgDn", 7}, Case{"S PgDn", 7}, Case{"PgDn", 2}, Case{"S PgDn", 2}}) {
    hosts::PlayOptions options;
    options.video_mode = static_cast<uint8_t>(c.mode);
    const testing::Played reference = PlayText(kForty, "PgDn", options);
    const testing::Played played = PlayText(kForty, c.keys, options);
    ASSERT_OK(played) << c.keys;
    EXPECT_EQ(played.final_screen().cells, reference.final_screen().cells)
        << c.keys << " in mode " << c.mode;
  }
}

TEST(ViewerOutputSwitch, TheSwitchRunsNoCommandAndDrawsNothing) {
  // Between the key read that takes the S and the next one, nothing reaches the screen.
  int reads = 0, video_calls_after_s = 0;
  hosts::PlayOptions options;
  options.trace = [&](uint8_t vector, const platform::Registers& regs) {
    if (vector == 0x16 && regs.ah() == 0x00) {
      ++reads;
    } else if (vector == 0x10 && reads == 1) {
      ++video_calls_after_s;
    }
  };
  const testing::Played played = PlayText(kForty, "S dump", options);
  ASSERT_OK(played);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(video_calls_after_s, 0);
}

TEST(ViewerOutputSwitch, DirectOutputLeavesTheCursorOnTheLastTextRow) {
  const testing::Played played = PlayText(kForty, "S PgDn Esc");
  ASSERT_OK(played);
  // The status line places the BIOS cursor at (23, 0) first and direct output never moves it;
  // ExitViewer's placement only records the cell.
  EXPECT_EQ(played.final_screen().cursor_row, 23);
  EXPECT_EQ(played.final_screen().cursor_column, 0);
  EXPECT_EQ(played.last().exit_code, 0);
}

TEST(ViewerVideoMode, RefusesModesOtherThanTwoThreeAndSeven) {
  for (int mode : {0, 1, 4, 6, 0x13}) {
    hosts::PlayOptions options;
    options.video_mode = static_cast<uint8_t>(mode);
    const testing::Played played = PlayText(kForty, "Esc", options);
    ASSERT_OK(played);
    EXPECT_TRUE(played.last().ended) << "mode " << mode;
    EXPECT_EQ(played.last().exit_code, 0);
    const std::string all = [&] {
      std::string s;
      for (int row = 0; row < 25; ++row) {
        s += TrimmedRow(played.final_screen(), row) + "\n";
      }
      return s;
    }();
    EXPECT_NE(all.find("Wrong video mode, cannot display text"), std::string::npos) << all;
    EXPECT_EQ(played.last().beeps, 1) << "mode " << mode;
    EXPECT_EQ(all.find("Line 0"), std::string::npos) << "nothing is drawn in mode " << mode;
  }
  for (int mode : {2, 3, 7}) {
    hosts::PlayOptions options;
    options.video_mode = static_cast<uint8_t>(mode);
    const testing::Played played = PlayText(kForty, "", options);
    ASSERT_OK(played);
    EXPECT_FALSE(played.last().ended) << "mode " << mode;
    EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Line 0") << "mode " << mode;
  }
}

TEST(ViewerVideoMode, PrintsTheMessageThroughDos) {
  // The message, bell first, is the image's VideoModeMessage printed with DOS function 09h.
  hosts::PlayOptions options;
  options.video_mode = 1;
  int printed = 0;
  options.trace = [&](uint8_t vector, const platform::Registers& regs) {
    if (vector == 0x21 && regs.ah() == 0x09) {
      EXPECT_EQ(regs.dx, image::kVideoModeMessage);
      ++printed;
    }
  };
  const testing::Played played = PlayText(kForty, "", options);
  ASSERT_OK(played);
  EXPECT_EQ(printed, 1);
}

TEST(ViewerKeys, KeysWithoutACommandAreIgnored) {
  // Enter, Space, Tab, Backspace, Ins, Del, digits and letters other than the command letters do
  // nothing: the screen is the very first one and the viewer still waits.
  const testing::Played reference = PlayText(kForty, "");
  const testing::Played played =
      PlayText(kForty, "Enter Space Tab Backspace Ins Del \"1234567890abdeghijklmopqrvwxyz\"");
  ASSERT_OK(played);
  EXPECT_EQ(played.final_screen().cells, reference.final_screen().cells);
  EXPECT_FALSE(played.last().ended);
}

TEST(ViewerKeys, KeypadAndModifiedKeysCountByScanCode) {
  struct Case {
    const char* keys;
    const char* same_as;
  };
  for (const Case& c :
       {Case{"Kp3", "PgDn"}, Case{"Kp3 Kp9", "PgDn PgUp"}, Case{"Kp2", "Down"}, Case{"Kp1", "End"},
        Case{"End Kp7", "Home"}, Case{"Kp6", "Right"}, Case{"Right Kp4", "Left"},
        Case{"Shift-Down", "Down"}, Case{"Shift-PgDn", "PgDn"}, Case{"t", "T"}, Case{"Ctrl-T", "T"},
        Case{"Alt-T", "T"}, Case{"Alt-S wait:20", "Ctrl-S wait:20"},
        Case{"End u wait:20", "End U wait:20"}, Case{"End Ctrl-U wait:20", "End U wait:20"},
        Case{"End Alt-U wait:20", "End U wait:20"}}) {
    const testing::Played expected = PlayText(NumberedLines(100), c.same_as);
    const testing::Played played = PlayText(NumberedLines(100), c.keys);
    ASSERT_OK(played) << c.keys;
    EXPECT_EQ(played.final_screen().cells, expected.final_screen().cells) << c.keys;
  }
}

TEST(ViewerKeys, EveryCommandKeyButUpClearsHiddenText) {
  // Line 23 hides what follows it, so the screen that Down brings it onto ends with the text
  // hidden. Up keeps it hidden and brings line 0 in unseen; another Down clears it first.
  std::string document = NumberedLines(23) + "Line 23~/O\n" + NumberedLines(20, "More ");
  const testing::Played up = PlayText(document, "Down Up");
  ASSERT_OK(up);
  EXPECT_EQ(TrimmedRow(up.final_screen(), 1), "");
  EXPECT_EQ(TrimmedRow(up.final_screen(), 2), "Line 1");
  const testing::Played down = PlayText(document, "Down Down");
  ASSERT_OK(down);
  EXPECT_EQ(TrimmedRow(down.final_screen(), 23), "More 0");
}

}  // namespace
}  // namespace docshow::core
