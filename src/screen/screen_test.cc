// The text area and the status line as the reader sees them, through the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/assert_ok.h"
#include "testing/row_cases.h"
#include "testing/viewer_kit.h"

namespace docshow::screen {
namespace {

using testing::NumberedLines;
using testing::PlayText;
using testing::Row;
using testing::StatusCol;
using testing::StatusRow;
using testing::TrimmedRow;

std::string Digits(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    text += static_cast<char>('0' + (k + 1) % 10);
  }
  return text;
}

TEST(Screen, TextAreaShowsWhatFitsAndLeavesTheRestBlank) {
  const std::vector<testing::RowCase> cases = {
      {"rows after the last line stay as cleared",
       "~4F" + NumberedLines(10),
       "",
       11,
       "",
       {{0, 0x4F}, {79, 0x4F}}},
      {"down to the last row", "~4F" + NumberedLines(10), "", 23, "", {{79, 0x4F}}},
      {"the last line on its row", "~4F" + NumberedLines(10), "", 10, "Line 9", {}},
      {"a long line is cut after 80 characters", Digits(100) + "\n", "", 1, Digits(80), {}},
      {"LeftOffset 20 shows from the 21st byte",
       Digits(100) + "\n",
       "Right",
       1,
       Digits(100).substr(20),
       {}},
      {"control codes are glyphs", std::string("a\0b\x1A\x01z\n", 7), "", 1, "a b\x1A\x01z", {}},
      {"a line shorter than LeftOffset leaves its row blank",
       "short\n" + Digits(30) + "\n",
       "Right",
       1,
       "",
       {}},
  };
  testing::ExpectRows(cases);
}

TEST(Screen, AViewPastTheEndDrawsNoLineAndStillCountsRows) {
  // Going to line 3 draws the search command there, which moves TopLine to 3, the end entry.
  const testing::Played played = PlayText("a\nb\n~/{}\n", "N \"3\" Enter");
  ASSERT_OK(played);
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(TrimmedRow(played.final_screen(), row), "") << "row " << row;
  }
  EXPECT_EQ(StatusRow(played.final_screen()), 4);
}

TEST(Screen, StatusDigitsDropWhatDoesNotFit) {
  // End in a document of 10,025 lines puts line 10,002 on row 1: Row 10003 shows 0003.
  const testing::Played played = PlayText(std::string(10025, '\n'), "End");
  ASSERT_OK(played);
  EXPECT_EQ(StatusRow(played.final_screen()), 3);
  EXPECT_EQ(StatusCol(played.final_screen()), 1);
  EXPECT_EQ(Row(played.final_screen(), 24).substr(63), "Row=0003,Col=001 ");
}

}  // namespace
}  // namespace docshow::screen
