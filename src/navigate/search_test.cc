// The label jump, Find, Continue and goto line, played on whole images.
#include "navigate/search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "image/layout.h"
#include "test_support/assert_ok.h"
#include "testing/viewer_kit.h"

namespace docshow::navigate {
namespace {

using testing::Played;
using testing::PlayText;

// Where a script leaves the view: the Row and Col numbers of the status line (TopLine + 1 and
// LeftOffset + 1), and the start of screen row 1.
struct Case {
  // Names the case in failure messages; the loops below play many scripts in one test.
  std::string_view name;
  std::string text;
  std::string_view script;
  int row;
  // A column of 1 is the left edge. The text searches reset LeftOffset to 0, while a label jump
  // stores the byte of the tilde, so a tilde at byte 3 is expected here as 4.
  int col;
  std::string_view top_row = {};  // what row 1 begins with, when the case says
};

// Plays the script on a fresh image of the text and judges the view only by what was drawn, taking
// TopLine and LeftOffset from the status line and not from the segment.
void ExpectView(const Case& c) {
  const Played played = PlayText(c.text, c.script);
  ASSERT_OK(played) << c.name;
  const platform::Screen& screen = played.final_screen();
  EXPECT_EQ(testing::StatusRow(screen), c.row) << c.name;
  EXPECT_EQ(testing::StatusCol(screen), c.col) << c.name;
  // Only a prefix of the row is compared, so a case need not spell out the rest; one without
  // top_row relies on the two status numbers alone.
  if (!c.top_row.empty()) {
    EXPECT_EQ(testing::Row(screen, 1).substr(0, c.top_row.size()), c.top_row) << c.name;
  }
}

const std::string kSixLines = "alpha\nbeta gamma\n\ndelta\ngamma ray\nend\n";

TEST(TextSearchTest, ReadsTheTopLineThenTheLinesBelowThenWrapsAround) {
  // Find starts at byte LeftOffset + 1 of the top line, so a match at byte 0 there is reached
  // last: from the top of "gamma", "x", "gamma" it lands on Row 3. "x gamma" as top line matches
  // again at byte 2 and keeps Row 2, whereas Continue starts one line lower and goes to Row 3. For
  // "aab" in "aaab" the comparison fails at byte 2 and must restart at byte 1. Where nothing
  // matches, the row reached before the search is expected.
  const Case cases[] = {
      {"from the top", kSixLines, R"(F "gamma" Enter)", 2, 1, "beta gamma"},
      {"wraps round to an earlier line", kSixLines, R"(N "5" Enter F "gamma" Enter)", 2, 1},
      {"wraps round to line 0", kSixLines, R"(N "4" Enter F "alpha" Enter)", 1, 1, "alpha"},
      {"from the empty line", kSixLines, R"(N "3" Enter F "delta" Enter)", 4, 1, "delta"},
      {"Continue reads the lines below the top", kSixLines, R"(F "gamma" Enter C)", 5, 1,
       "gamma ray"},
      {"Continue wraps round", kSixLines, R"(F "gamma" Enter C C)", 2, 1, "beta gamma"},
      {"not found", kSixLines, R"(N "4" Enter F "omega" Enter)", 4, 1},
      {"capitals match small letters", "x\nGAMMA\ngamma ray\n", R"(F "Gamma" Enter)", 2, 1},
      {"small letters match capitals", "x\nGAMMA\ngamma ray\n", R"(F "Gamma" Enter C)", 3, 1},
      {"restarts one byte after a partial match", "x\naaab\n", R"(F "aab" Enter)", 2, 1},
      {"Find again from a match past byte 0 stays", "a\nx gamma\ngamma\n",
       R"(F "gamma" Enter F Enter)", 2, 1},
      {"Continue moves on from there", "a\nx gamma\ngamma\n", R"(F "gamma" Enter F Enter C)", 3, 1},
      {"a match at byte 0 of the top line is found last", "gamma\nx\ngamma\n", R"(F "gamma" Enter)",
       3, 1},
      {"the top line left of the start byte is read last", "x\ngamma\ny\n",
       R"(N "2" Enter Right F "gamma" Enter)", 2, 1},
      {"Continue reads the top line last", "x\ngamma\ny\n", R"(F "gamma" Enter Right C)", 2, 1},
      {"the view goes back to the left edge", kSixLines, R"(Right F "ray" Enter)", 5, 1},
      {"a word broken by a colour code does not match", "x\nga~1Fmma\n", R"(F "gamma" Enter)", 1,
       1},
      {"the search covers hidden passages and codes", "x\n~/Osecret~/N\n", R"(F "secret" Enter)", 2,
       1},
  };
  for (const Case& c : cases) {
    ExpectView(c);
  }
}

TEST(TextSearchTest, ContinueWithoutASearchFindsNothing) {
  // In the second case the first Find puts Row 2 on top. Were "gamma" still searched for after
  // Esc, C would go on to Row 5, so staying on 2 shows that the cancelled prompt left nothing to
  // find.
  const Case cases[] = {
      {"before any search", kSixLines, "N \"3\" Enter C", 3, 1},
      {"after Esc at the prompt", kSixLines, R"(F "gamma" Enter F Esc C)", 2, 1},
  };
  for (const Case& c : cases) {
    ExpectView(c);
  }
}

TEST(TextSearchTest, SearchesAllSixtyThreeCharactersOfAFullField) {
  // The length is pinned from both sides: comparing only 62 characters would stop at Row 2, and
  // searching for 64 would find nothing and stay at Row 1. Only exactly 63 gives Row 3.
  const std::string wanted(63, 'q');
  // Line 1 holds the first 62 characters only; line 2 holds all 63 after five other bytes.
  const std::string text = "x\n" + std::string(62, 'q') + "\nabcde" + wanted + "zz\n";
  // A 64th character does not fit and is not searched for.
  const std::string script = "F \"" + wanted + "q\" Enter";
  const Played played = PlayText(text, script);
  ASSERT_OK(played);
  EXPECT_EQ(testing::StatusRow(played.final_screen()), 3);
}

TEST(FindPromptTest, ShowsThePromptAndTheFieldOnTheStatusLine) {
  // The dump step takes its snapshot while the second prompt is open, so screen(0) shows the field
  // being edited and final_screen() the view after Esc.
  const Played played = PlayText(kSixLines, R"(F "Gamma" Enter F dump Esc)");
  ASSERT_OK(played);
  const platform::Screen& prompt = played.screen(0);
  const std::string row = testing::Row(prompt, 24);
  // The search left its string in capitals in the field, which the next prompt opens on.
  EXPECT_EQ(row.substr(0, 21), "Enter string:  GAMMA ");
  // The prompt and its gap fill columns 0 to 14, and the 63 slots of the field run from column 15
  // to 77. GAMMA covers 15 to 19, so 20 is the first empty slot and 78 the first cell behind the
  // field.
  EXPECT_EQ(testing::AttributeAt(prompt, 24, 0), image::kBarAttribute);
  EXPECT_EQ(testing::AttributeAt(prompt, 24, 15), image::kBarAttribute);
  EXPECT_EQ(testing::AttributeAt(prompt, 24, 20), image::kTypedAttribute);
  EXPECT_EQ(testing::AttributeAt(prompt, 24, 77), image::kTypedAttribute);
  EXPECT_EQ(testing::AttributeAt(prompt, 24, 78), image::kBarAttribute);
  EXPECT_EQ(prompt.cursor_row, 24);
  // The cursor waits on slot 0 and not behind the old entry, so typing starts at the front of it.
  EXPECT_EQ(prompt.cursor_column, 15);
  // The teletype never scrolled the screen.
  EXPECT_EQ(testing::TrimmedRow(prompt, 1), "beta gamma");
  EXPECT_EQ(testing::Row(prompt, 0), testing::Row(played.final_screen(), 0));
  // Esc redraws the status line.
  EXPECT_EQ(testing::Row(played.final_screen(), 24).substr(0, 8), "Esc=Quit");
}

TEST(FindPromptTest, WorksTheSameWithDirectOutput) {
  const Played bios = PlayText(kSixLines, R"(F "gam" dump Enter)");
  const Played direct = PlayText(kSixLines, R"(s F "gam" dump Enter)");
  ASSERT_OK(bios);
  ASSERT_OK(direct);
  // Text and attributes must agree on the whole screen while the prompt is open, not just on row
  // 24.
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(testing::Row(direct.screen(0), row), testing::Row(bios.screen(0), row)) << row;
    EXPECT_EQ(testing::Attributes(direct.screen(0), row), testing::Attributes(bios.screen(0), row))
        << row;
  }
  // Three typed characters move the cursor from column 15 to 18.
  EXPECT_EQ(direct.screen(0).cursor_column, 18);
  EXPECT_EQ(testing::StatusRow(direct.final_screen()), 2);
}

TEST(FindPromptTest, TheFieldEditorShapesWhatIsSearched) {
  // The expected row shows which string was searched. Typing "ab" over HELLO leaves ABLLO, so the
  // plain "ab" on Row 3 is passed over for Row 4. Right after "ab" makes the string "ab " with a
  // space, which only "ab c" on Row 3 contains; taking it back with Left matches Row 2 again.
  const Case cases[] = {
      {"overwrite over a longer entry", "x\nhello\nab\nabllo\n", R"(F "hello" Enter F "ab" Enter)",
       4, 1, "abllo"},
      {"Esc empties the field", "x\nhello\n", R"(F "hello" Esc F Enter)", 1, 1},
      {"Right appends a space", "x\nab\nab c\n", R"(F "ab" Right Enter)", 3, 1},
      {"Left takes it back", "x\nab\nab c\n", R"(F "ab" Right Left Enter)", 2, 1},
      {"refused characters are not stored", "x\ngamma\n", R"(F "ga" Tab key:82:00 "mma" Enter)", 2,
       1},
      {"an empty entry searches nothing", "x\n\n", "F Enter", 1, 1},
      {"Home erases the entry", "x\ngamma\n", R"(F "gamma" Home Enter)", 1, 1},
  };
  for (const Case& c : cases) {
    ExpectView(c);
  }
}

TEST(FindPromptTest, EscLeavesTheNextPromptEmpty) {
  const Played played = PlayText(kSixLines, R"(F "abc" Esc F dump Esc)");
  ASSERT_OK(played);
  // The 66 columns from 13 on are the two of the gap, the 63 slots and the cell behind them; one
  // leftover letter of "abc" would fail this.
  EXPECT_EQ(testing::Row(played.screen(0), 24).substr(13, 66), std::string(66, ' '));
}

TEST(GotoLineTest, TakesTheEntryByItsRules) {
  // 30 lines: L = 31. Each case starts from line 3 (TopLine 2) with the field erased by Home.
  const std::string text = testing::NumberedLines(30);
  struct Entry {
    std::string_view entry;
    int row;
  };
  const Entry entries[] = {
      {"1", 1},   {"0", 1},     {"0000", 1}, {"5", 5},    {"   5", 5}, {"5 x", 5},
      {"05", 5},  {"12 4", 12}, {"5x", 3},   {"x", 3},    {" ", 3},    {"    ", 3},
      {"1.5", 3}, {"30", 30},   {"31", 3},   {"9999", 3}, {"-1", 3},   {"", 3},
  };
  for (const Entry& e : entries) {
    // The second prompt opens on the "3" just entered, so Home must erase it or its digit could
    // mix with the entry under test.
    std::string script = "N \"3\" Enter N Home ";
    // An empty entry types nothing, which leaves Enter on the erased field.
    if (!e.entry.empty()) {
      script += "\"" + std::string(e.entry) + "\" ";
    }
    script += "Enter";
    const Played played = PlayText(text, script);
    ASSERT_OK(played) << "'" << e.entry << "'";
    EXPECT_EQ(testing::StatusRow(played.final_screen()), e.row) << "'" << e.entry << "'";
  }
}

TEST(GotoLineTest, TheLastLineStandsAloneAndLeftOffsetIsKept) {
  const std::string text = testing::NumberedLines(30);
  const Played last = PlayText(text, R"(N "30" Enter)");
  ASSERT_OK(last);
  EXPECT_EQ(testing::TrimmedRow(last.final_screen(), 1), "Line 29");
  EXPECT_EQ(testing::TrimmedRow(last.final_screen(), 2), "");

  // One Right brings Col to 21, and goto line must leave it there, unlike a text search, which
  // returns to Col 1.
  const Case cases[] = {
      {"LeftOffset kept", text, R"(Right N "5" Enter)", 5, 21},
      {"Esc changes nothing", text, R"(N "5" Esc)", 1, 1},
      {"the prompt opens on the last entry", text, R"(N "7" Enter Home N Enter)", 7, 1},
  };
  for (const Case& c : cases) {
    ExpectView(c);
  }
}

TEST(GotoLineTest, AFullFieldIgnoresFurtherDigits) {
  // The field has four slots, so 5 and 6 are dropped and 1234 remains; the text needs 1300 lines
  // for that line to exist.
  const Played played = PlayText(testing::NumberedLines(1300), R"(N "123456" Enter)");
  ASSERT_OK(played);
  EXPECT_EQ(testing::StatusRow(played.final_screen()), 1234);
}

TEST(GotoLineTest, ThePromptShowsItsFieldAndCarriesInsertModeFromFind) {
  const std::string text = testing::NumberedLines(30);
  // Insert mode set at the Find prompt is still on at the goto-line prompt: "1" goes in front of
  // the "2" left there.
  const Played played = PlayText(text, R"(N "2" Enter F Ins Esc N "1" dump Enter)");
  ASSERT_OK(played);
  // The field starts at column 19. Overwriting would turn the "2" into "1" and lead to Row 1;
  // inserting gives "12", with the cursor on column 20 behind the new digit.
  EXPECT_EQ(testing::Row(played.screen(0), 24).substr(0, 23), "Enter line number: 12  ");
  EXPECT_EQ(played.screen(0).cursor_column, 20);
  EXPECT_EQ(testing::StatusRow(played.final_screen()), 12);

  // Inserting into the full field drops its last character.
  const Played full = PlayText(text, R"(N "1234" Enter N Ins "9" dump Esc)");
  ASSERT_OK(full);
  // 1234 lies past the 30 lines, so that jump was refused, yet the entry stayed in the field for
  // the next prompt.
  EXPECT_EQ(testing::Row(full.screen(0), 24).substr(19, 4), "9123");
}

TEST(LabelJumpTest, JumpsToTheNextLabelOfTheKeysDigit) {
  // The tilde is byte 3 of its line, which gives Col 4, and the drawn row begins after the three
  // bytes of the label.
  const std::string one = "xx ~#1 first\nplain\n";
  const std::string two = "xx ~#1 first\nplain\n~#1 second\n";
  // Tildes are paired from the byte where the scan begins. On a lower line "~~#1" is read from
  // byte 0 as an escaped tilde and holds no label, but in the top line the scan starts at byte 1
  // and finds "~#1" there, giving Col 2. A repeated F1 likewise starts one byte past the current
  // label, so it comes back to that label only when no other has its digit.
  const Case cases[] = {
      {"the label's line from the label on", one, "F1", 1, 4, " first"},
      {"again: the same label by the wrap-around pass", one, "F1 F1", 1, 4, " first"},
      {"again: the next label", two, "F1 F1", 3, 1, " second"},
      {"and round to the first", two, "F1 F1 F1", 1, 4, " first"},
      {"no label of that digit", one, "F2", 1, 1, "xx"},
      {"F10 is label 0", "a\nb ~#0 zero\nc ~#1\n", "F10", 2, 3, " zero"},
      {"an escaped tilde is no label", "a\n~~#1 escaped\n", "F1", 1, 1},
      {"a tilde after the label mark", "a\n~#~#1 x\n", "F1", 2, 3, " x"},
      {"the pairing starts at the scan's first byte", "~~#1 x\n", "F1", 1, 2, " x"},
      {"byte 0 of the top line comes after every other line", "~#1 top\na\n~#1 later\n", "F1", 3, 1,
       " later"},
      {"byte 0 of the top line in the end", "~#1 top\na\n", "Right F1", 1, 1, " top"},
      {"beyond the last column", std::string("a\n") + std::string(90, 'y') + "~#1z\n", "F1", 2, 91,
       "z"},
  };
  for (const Case& c : cases) {
    ExpectView(c);
  }
}

TEST(SearchTest, AnEmptyDocumentHasNothingToFind) {
  // Without lines, each command must still end normally and leave TopLine and LeftOffset at 0.
  const Case cases[] = {
      {"label", "", "F1", 1, 1},
      {"find", "", R"(F "a" Enter)", 1, 1},
      {"continue", "", "C", 1, 1},
      {"goto", "", R"(N "1" Enter)", 1, 1},
  };
  for (const Case& c : cases) {
    ExpectView(c);
  }
}

}  // namespace
}  // namespace docshow::navigate
