// Moving the view, through the player: where each key leaves TopLine and LeftOffset, and what a
// one-line move costs.
#include <gtest/gtest.h>

#include <string>

#include "test_support/assert_ok.h"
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
  const char* row1 = nullptr;  // what row 1 then shows, where it matters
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
      // Goto line leaves TopLine 95, beyond the last page, and each command works from there.
      {100, "N \"96\" Enter Down", 95, 0, "Line 95"},
      {100, "N \"96\" Enter PgDn", 77, 0, "Line 77"},
      {100, "N \"96\" Enter Up", 94, 0, "Line 94"},
      {100, "N \"96\" Enter PgUp", 72, 0, "Line 72"},
      {100, "N \"96\" Enter End", 77, 0, "Line 77"},
  };
  for (const Case& c : cases) {
    const testing::Played played = PlayText(NumberedLines(c.lines), c.keys);
    ASSERT_OK(played) << c.keys;
    EXPECT_EQ(StatusRow(played.final_screen()) - 1, c.top_line) << c.lines << " lines, " << c.keys;
    EXPECT_EQ(StatusCol(played.final_screen()) - 1, c.left_offset)
        << c.lines << " lines, " << c.keys;
    if (c.row1 != nullptr) {
      EXPECT_EQ(TrimmedRow(played.final_screen(), 1), c.row1) << c.lines << " lines, " << c.keys;
    }
  }
}

TEST(Movement, SidewaysStepsKeepTheRemainderThatAJumpLeft) {
  // F1 leaves LeftOffset 7 (the label's tilde), F2 leaves 1500, beyond Right's limit.
  const std::string document = "abcdefg~#1 label\n" + std::string(1500, 'y') + "~#2z\n";
  const struct {
    const char* keys;
    int left_offset;
  } cases[] = {
      {"F1", 7},      {"F1 Right", 27},   {"F1 Right Right Left", 27},
      {"F1 Left", 0}, {"F2 Right", 1020}, {"F2 Left", 1480},
  };
  for (const auto& c : cases) {
    const testing::Played played = PlayText(document, c.keys);
    ASSERT_OK(played) << c.keys;
    // Col has three places: 1021 shows as 021, 1481 as 481.
    EXPECT_EQ(StatusCol(played.final_screen()), (c.left_offset + 1) % 1000) << c.keys;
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
  ASSERT_OK(played);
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
  ASSERT_OK(down);
  EXPECT_EQ(TrimmedRow(down.final_screen(), 23), "");         // line 23 is short
  EXPECT_EQ(TrimmedRow(down.final_screen(), 22), "long 22");  // scrolled up from row 23
  const testing::Played up = PlayText(document, "Down Down Right Right Up");
  ASSERT_OK(up);
  EXPECT_EQ(TrimmedRow(up.final_screen(), 1), "");  // line 1 is short
  EXPECT_EQ(TrimmedRow(up.final_screen(), 2), "long 2");
}

TEST(Movement, UpBringsInALineInTheColourOfTheLastLineDrawn) {
  // The colour code stands on the last line of the first page, so the lowest line drawn leaves
  // 4F behind.
  std::string document = NumberedLines(22) + "~4Flast of page one\n" + NumberedLines(30, "More ");
  const testing::Played played = PlayText(document, "Down Up");
  ASSERT_OK(played);
  // Down draws line 23 (no code) in 4F, and Up brings line 0 back in 4F, blank row included.
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Line 0");
  EXPECT_EQ(AttributeAt(played.final_screen(), 1, 0), 0x4F);
  EXPECT_EQ(AttributeAt(played.final_screen(), 1, 79), 0x4F);
  EXPECT_EQ(AttributeAt(played.final_screen(), 2, 0), 0x1F);  // line 1 kept from the first page
}

// What a move sends to the PC between two key reads. A one-line move: one scroll of rows 1-23,
// the new line, the title bar untouched, one status line. Up and PgUp at the top: nothing at all.
// Down on the last page: the status line alone. Left at offset 0: the whole screen.
TEST(Movement, WhatAMoveSendsToThePc) {
  struct Move {
    const char* keys;
    int counted_read;    // the move runs after this key read and before the next
    const char* scroll;  // its scroll or blanking of rows 1-23: function and line count
    int text_writes;     // characters written on rows 1-23; -1: not counted
    bool title_drawn;
    int status_lines;
  };
  const Move moves[] = {
      {"Down", 1, "06 1", 7, false, 1},     // brings in "Line 23"
      {"Down Up", 2, "07 1", 6, false, 1},  // brings back "Line 0"
      {"Up", 1, "", 0, false, 0},          {"PgUp", 1, "", 0, false, 0},
      {"End Down", 2, "", 0, false, 1},    {"Left", 1, "07 0", -1, true, 1},
  };
  for (const Move& move : moves) {
    int reads = 0, text_writes = 0, title_writes = 0, status_writes = 0, row = 0;
    std::string scrolls;
    hosts::PlayOptions options;
    options.trace = [&](uint8_t vector, const platform::Registers& regs) {
      if (vector == 0x16 && regs.ah() == 0x00) {
        ++reads;
        return;
      }
      if (reads != move.counted_read || vector != 0x10) {
        return;
      }
      switch (regs.ah()) {
        case 0x02:
          row = regs.dh();
          break;
        case 0x06:
        case 0x07:
          EXPECT_EQ(regs.cx, 0x0100) << move.keys;  // rows 1-23, columns 0-79
          EXPECT_EQ(regs.dx, 0x174F) << move.keys;
          scrolls += (scrolls.empty() ? "" : ", ") +
                     std::string(regs.ah() == 0x06 ? "06 " : "07 ") + std::to_string(regs.al());
          break;
        case 0x09:
          (row == 0 ? title_writes : row == 24 ? status_writes : text_writes) += regs.cx;
          break;
        default:
          ADD_FAILURE() << move.keys << ": INT 10h function " << int{regs.ah()};
      }
    };
    const testing::Played played = PlayText(NumberedLines(100), move.keys, options);
    ASSERT_OK(played);
    EXPECT_EQ(scrolls, move.scroll) << move.keys;
    if (move.text_writes >= 0) {
      EXPECT_EQ(text_writes, move.text_writes) << move.keys;
    }
    EXPECT_EQ(title_writes, move.title_drawn ? 80 : 0) << move.keys;
    EXPECT_EQ(status_writes, 80 * move.status_lines) << move.keys;
  }
}

}  // namespace
}  // namespace docshow::navigate
