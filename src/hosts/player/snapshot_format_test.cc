/*
 * Checks both forms of a snapshot against strings written out by hand. One small screen serves all
 * the tests: its first row mixes a letter, a control character, a zero byte, the two characters
 * JSON must escape, a box line and a no-break space, each chosen for the way it is converted. The
 * tests then set the ended state, the exit code or the beeps on their own copy, so they share only
 * constants.
 */
#include "hosts/player/snapshot_format.h"

#include <gtest/gtest.h>

#include <string>

namespace docshow::hosts {
namespace {

using platform::Cell;
using platform::Screen;

// A screen of spaces in 07h with a few cells set on row 0 and the cursor at (2, 5).
Snapshot SmallSnapshot() {
  Snapshot snapshot;
  snapshot.screen.cells.fill(Cell{' ', 0x07});
  // Pairs of character and attribute. The seven cells land in columns 0 to 6 of row 0, since the
  // cells are stored row by row.
  const Cell row0[] = {{'H', 0x1F},  {0x01, 0x70}, {0x00, 0x00}, {'"', 0x07},
                       {'\\', 0x07}, {0xB3, 0x4E}, {0xFF, 0x07}};
  for (size_t i = 0; i < std::size(row0); ++i) {
    snapshot.screen.cells[i] = row0[i];
  }
  snapshot.screen.cursor_row = 2;
  snapshot.screen.cursor_column = 5;
  return snapshot;
}

// Row 0 has 80 columns, of which seven are set, which leaves 73 spaces.
const std::string kSpaces73(73, ' ');
const std::string kSpaces80(80, ' ');
// Row 0 in UTF-8: the smiley, a zero byte as a space, the box line, the no-break space.
const std::string kRow0 = "H\u263A \"\\\u2502\u00A0" + kSpaces73 + "\n";

TEST(FormatSnapshotTextTest, HeaderThenTwentyFiveRowsOfGlyphs) {
  const std::string text = FormatSnapshotText(SmallSnapshot(), /*with_attributes=*/false);
  std::string expected = "cursor 2,5 waiting\n" + kRow0;
  for (int row = 1; row < Screen::kRows; ++row) {
    expected += kSpaces80 + "\n";
  }
  EXPECT_EQ(text, expected);
}

TEST(FormatSnapshotTextTest, AttributesFollowAsHex) {
  Snapshot snapshot = SmallSnapshot();
  snapshot.ended = true;
  snapshot.exit_code = 0;
  const std::string text = FormatSnapshotText(snapshot, /*with_attributes=*/true);
  // Fourteen digits for the seven set cells: 1F, 70, 00, 07, 07, 4E, 07. The loop adds 07 for the
  // other 73 columns, up to 160 digits.
  std::string attributes_row0 =
      "1F70000707"
      "4E07";
  while (attributes_row0.size() < 160) {
    attributes_row0 += "07";
  }
  std::string other_rows;
  for (int column = 0; column < Screen::kColumns; ++column) {
    other_rows += "07";
  }
  EXPECT_TRUE(text.starts_with("cursor 2,5 ended exit 0\n" + kRow0));
  // The LF on both sides makes the match a whole line.
  const size_t attributes = text.find("\n" + attributes_row0 + "\n");
  ASSERT_NE(attributes, std::string::npos) << text;
  std::string expected_tail = "\n" + attributes_row0 + "\n";
  for (int row = 1; row < Screen::kRows; ++row) {
    expected_tail += other_rows + "\n";
  }
  // Comparing from the match to the end of the text shows that 24 more rows follow and nothing
  // after them.
  EXPECT_EQ(text.substr(attributes), expected_tail);
}

TEST(FormatSnapshotJsonTest, OneObjectOnOneLine) {
  Snapshot snapshot = SmallSnapshot();
  snapshot.beeps = 2;
  const std::string json = FormatSnapshotJson(snapshot);
  EXPECT_EQ(json.find('\n'), std::string::npos);
  // Only the quote and the backslash gain a backslash; the other glyphs stand as plain UTF-8.
  const std::string row0 = "\"H\u263A \\\"\\\\\u2502\u00A0" + kSpaces73 + "\"";
  EXPECT_TRUE(json.starts_with("{\"rows\":[" + row0 + ",\"" + kSpaces80 + "\",")) << json;
  std::string attributes_row1;
  for (int column = 0; column < Screen::kColumns; ++column) {
    attributes_row1 += "07";
  }
  EXPECT_NE(json.find("],\"attrs\":[\"1F700007074E07"), std::string::npos) << json;
  // The closing bracket ties the match to the last row of the attributes.
  EXPECT_NE(json.find(",\"" + attributes_row1 + "\"]"), std::string::npos) << json;
  EXPECT_TRUE(
      json.ends_with("\"],\"cursor\":[2,5],\"state\":\"waiting\",\"exit\":null,\"beeps\":2}"))
      << json;

  snapshot.ended = true;
  // Zero is a code like any other: it must come out as 0, not as the null of a snapshot without
  // one.
  snapshot.exit_code = 0;
  EXPECT_TRUE(
      FormatSnapshotJson(snapshot).ends_with(",\"state\":\"ended\",\"exit\":0,\"beeps\":2}"));
}

}  // namespace
}  // namespace docshow::hosts
