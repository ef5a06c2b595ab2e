// Moving the view, through the player: where each key leaves TopLine and LeftOffset, and what a
// one-line move costs.
#include <gtest/gtest.h>

#include <string>

#include "testing/viewer_kit.h"

namespace docshow::navigate {
namespace {

using testing::AttributeAt;
using testing::NumberedLines;
using testing::PlayText;
using testing::StatusCol;
using testing::StatusRow;
using testing::TrimmedRow;

struct Case {
  int lines;
  const char* keys;
  int top_line;
  int left_offset = 0;
};

TEST(Movement, KeysLeaveTheViewWhereExpected) {
  const Case cases[] = {
      {0, "End", 0},
      {0, "PgDn", 0},
      {0, "Down", 0},
      {23, "End", 0},
      {23, "PgDn", 0},
      {23, "Down", 0},
      {24, "End", 1},
      {24, "Down", 1},
      {24, "Down Down", 1},
      {24, "PgDn PgUp", 0},
      {100, "End", 77},
      {100, "PgDn", 23},
      {100, "PgDn PgDn PgDn PgDn", 77},
      {100, "End PgUp", 54},
      {100, "PgDn PgUp", 0},
      {100, "Down PgUp", 0},
      {100, "Down Down Down Up", 2},
      {100, "Up", 0},
      {100, "PgUp", 0},
      {100, "End Home", 0},
      {100, "Right", 0, 20},
      {100, "Right Right Left", 0, 20},
      {100, "Left", 0, 0},
      {100, "Right End", 77, 0},
      {100, "Right PgDn", 23, 20},
      {100, "Right Home", 0, 0},
  };
  for (const Case& c : cases) {
    const testing::Played played = PlayText(NumberedLines(c.lines), c.keys);
    ASSERT_TRUE(played.ok()) << c.keys << ": " << played.error;
    EXPECT_EQ(StatusRow(played.final_screen()) - 1, c.top_line) << c.lines << " lines, " << c.keys;
    EXPECT_EQ(StatusCol(played.final_screen()) - 1, c.left_offset)
        << c.lines << " lines, " << c.keys;
  }
}

TEST(Movement, RightStopsAt1020) {
  std::string keys;
  for (int k = 0; k < 51; ++k) {
    keys += "Right ";
  }
  const testing::Played fifty_one = PlayText(NumberedLines(5), keys);
  const testing::Played more = PlayText(NumberedLines(5), keys + "Right Right");
  ASSERT_TRUE(fifty_one.ok() && more.ok());
  EXPECT_EQ(StatusCol(fifty_one.final_screen()), 1021 % 1000);  // three digits: 1021 shows 021
  EXPECT_EQ(StatusCol(more.final_screen()), 1021 % 1000);
}

TEST(Movement, EndDrawsTheLastPage) {
  const testing::Played played = PlayText(NumberedLines(100), "End");
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Line 77");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "Line 99");
}

TEST(Movement, DownAndUpDrawTheNewLineWithTheSidewaysOffset) {
  std::string document;
  for (int k = 0; k < 60; ++k) {
    // Even lines are long enough to show past 40 bytes, odd ones are not.
    document += k % 2 == 0 ? std::string(40, '.') + "long " + std::to_string(k) + "\n"
                           : "short " + std::to_string(k) + "\n";
  }
  const testing::Played down = PlayText(document, "Right Right Down");
  ASSERT_TRUE(down.ok()) << down.error;
  EXPECT_EQ(TrimmedRow(down.final_screen(), 23), "");         // line 23 is short
  EXPECT_EQ(TrimmedRow(down.final_screen(), 22), "long 22");  // scrolled up from row 23
  const testing::Played up = PlayText(document, "Down Down Right Right Up");
  ASSERT_TRUE(up.ok()) << up.error;
  EXPECT_EQ(TrimmedRow(up.final_screen(), 1), "");  // line 1 is short
  EXPECT_EQ(TrimmedRow(up.final_screen(), 2), "long 2");
}

TEST(Movement, UpBringsInALineInTheColourOfTheLastLineDrawn) {
  // The colour code stands on the last line of the first page, so the lowest line drawn leaves
  // 4F behind.
  std::string document = NumberedLines(22) + "~4Flast of page one\n" + NumberedLines(30, "More ");
  const testing::Played played = PlayText(document, "Down Up");
  ASSERT_TRUE(played.ok()) << played.error;
  // Down draws line 23 (no code) in 4F, and Up brings line 0 back in 4F, blank row included.
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Line 0");
  EXPECT_EQ(AttributeAt(played.final_screen(), 1, 0), 0x4F);
  EXPECT_EQ(AttributeAt(played.final_screen(), 1, 79), 0x4F);
  EXPECT_EQ(AttributeAt(played.final_screen(), 2, 0), 0x1F);  // line 1 kept from the first page
}

// What a one-line move sends to the PC: one scroll of rows 1-23, the new line, one status line.
TEST(Movement, OneLineMoveCostsOneScrollAndOneLine) {
  struct Move {
    const char* keys;
    int counted_read;  // the move runs after this key read and before the next
    int line_length;   // of the line it brings in
  };
  // Down from 0 brings in "Line 23"; Up from 1 brings back "Line 0".
  for (const Move& move : {Move{"Down", 1, 7}, Move{"Down Up", 2, 6}}) {
    int reads = 0, scrolls = 0, text_area_scrolls = 0, writes = 0, title_cursor = 0,
        status_cursor = 0;
    hosts::PlayOptions options;
    options.trace = [&](uint8_t vector, const platform::Registers& regs) {
      if (vector == 0x16 && regs.ah() == 0x00) {
        ++reads;
        return;
      }
      if (reads != move.counted_read || vector != 0x10) {
        return;
      }
      if (regs.ah() == 0x06 || regs.ah() == 0x07) {
        ++scrolls;
        text_area_scrolls += regs.cx == 0x0100 && regs.dx == 0x174F && regs.al() == 1;
      } else if (regs.ah() == 0x09) {
        ++writes;
      } else if (regs.ah() == 0x02) {
        title_cursor += regs.dh() == 0;
        status_cursor += regs.dh() == 24;
      }
    };
    const testing::Played played = PlayText(NumberedLines(100), move.keys, options);
    ASSERT_TRUE(played.ok()) << played.error;
    EXPECT_EQ(scrolls, 1) << move.keys;
    EXPECT_EQ(text_area_scrolls, 1) << move.keys;
    EXPECT_EQ(writes, move.line_length + 80) << move.keys;
    EXPECT_EQ(title_cursor, 0) << move.keys;
    EXPECT_EQ(status_cursor, 80) << move.keys;
  }
}

}  // namespace
}  // namespace docshow::navigate
