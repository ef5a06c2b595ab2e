// Inline codes as the reader sees them: documents drawn through the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/assert_ok.h"
#include "testing/row_cases.h"
#include "testing/viewer_kit.h"

namespace docshow::render {
namespace {

using testing::AttributeAt;
using testing::PlayText;
using testing::RowCase;

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST(InlineCodes, DrawAsTheReaderExpects) {
  const std::string eighty = Repeat('a', 80);
  const std::vector<RowCase> cases = {
      {"escaped tilde then a colour code", "~~~1Fx\n", "", 1, "~x", {{0, 0x1F}, {1, 0x1F}}},
      {"colour code takes no column",
       "0123456789~1Ex\n",
       "",
       1,
       "0123456789x",
       {{9, 0x1F}, {10, 0x1E}}},
      {"lone hex digit drops only the tilde", "~1x\n", "", 1, "1x", {{0, 0x1F}}},
      {"tilde before a byte that starts no code", "~G~:~\x90!\n", "", 1, "~G~:~\x90!", {}},
      {"tilde at the end of a line", "ab~\nnext\n", "", 1, "ab~", {}},
      {"hex digit before the CR", "~A\nnext\n", "", 1, "A", {}},
      {"label takes no column", "a~#3b\n", "", 1, "ab", {}},
      {"label name swallows the CR", "a~#\nnext\n", "", 2, "next", {}},
      {"label named by a tilde", "~#~1F\n", "", 1, "1F", {}},
      {"literal brace then colour", "~{~41x\n", "", 1, "{x", {{0, 0x1F}, {1, 0x41}}},
      {"lower-case hex digits", "~ffx~FFy\n", "", 1, "xy", {{0, 0xFF}, {1, 0xFF}}},
      {"black on black still takes columns", "~00abc~1Fd\n", "", 1, "abcd", {{0, 0x00}, {3, 0x1F}}},
      {"colour carries to the next line", "~4Fx\ny\n", "", 2, "y", {{0, 0x4F}}},
      {"code after the 80th column is not read",
       eighty + "~4Fz\nnext\n",
       "",
       2,
       "next",
       {{0, 0x1F}}},
      {"code at the 80th column is read whole",
       Repeat('a', 79) + "~4Fzq\n",
       "",
       1,
       Repeat('a', 79) + "z",
       {{78, 0x1F}, {79, 0x4F}}},
      {"code brought inside by LeftOffset is read",
       eighty + "~4Fz\nnext\n",
       "Right",
       1,
       Repeat('a', 60) + "z",
       {{59, 0x1F}, {60, 0x4F}}},
      {"and colours the lines after it",
       eighty + "~4Fz\n" + Repeat('b', 30) + "\n",
       "Right",
       2,
       Repeat('b', 10),
       {{0, 0x4F}}},
      {"code whose tilde is skipped is broken",
       Repeat('x', 19) + "~4Fabc\n",
       "Right",
       1,
       "4Fabc",
       {}},
      {"code wholly skipped is not shown", Repeat('x', 17) + "~4Fabc\n", "Right", 1, "abc", {}},
      {"leading colour code", "~1Efirst\nsecond\n", "", 2, "second", {{0, 0x1E}, {79, 0x1E}}},
      {"incomplete leading code", "~1!first\n", "", 1, "1!first", {{0, 0x1F}}},
      {"tab shows as one glyph", "a\tb\n", "", 1, "a\tb", {}},
  };
  testing::ExpectRows(cases);
}

TEST(InlineCodes, LeadingColourIsAppliedAtStartAndHomeOnly) {
  // A document that starts in 1E and turns 4F on its second page.
  std::string document = "~1Etop\n";
  for (int k = 1; k < 30; ++k) {
    document += k == 25 ? "~4Fred\n" : "line\n";
  }
  struct Expect {
    const char* keys;
    uint8_t blank;  // the attribute of a row cleared by the last redraw
  };
  // The 4F is read while the second page is drawn, after that page was cleared: the next clear
  // uses it, unless Home applies the leading code first.
  for (const Expect& e :
       {Expect{"", 0x1E}, Expect{"PgDn", 0x1E}, Expect{"PgDn PgDn", 0x4F},
        Expect{"PgDn PgUp", 0x4F}, Expect{"PgDn End", 0x4F}, Expect{"PgDn Home", 0x1E}}) {
    const testing::Played played = PlayText(document, e.keys);
    ASSERT_OK(played);
    // Column 79 of row 1 is never written by these short lines: it shows the clearing colour.
    EXPECT_EQ(AttributeAt(played.final_screen(), 1, 79), e.blank) << e.keys;
  }
}

TEST(InlineCodes, OnlyCodeOnSecondPageColoursTheFirstAfterHome) {
  std::string document;
  for (int k = 0; k < 30; ++k) {
    document += k == 25 ? "~4Fred\n" : "line\n";
  }
  const testing::Played played = PlayText(document, "PgDn Home");
  ASSERT_OK(played);
  EXPECT_EQ(AttributeAt(played.final_screen(), 1, 0), 0x4F);
  EXPECT_EQ(AttributeAt(played.final_screen(), 23, 79), 0x4F);
}

}  // namespace
}  // namespace docshow::render
