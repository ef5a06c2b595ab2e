#include "hosts/terminal/note_rows.h"

#include <gtest/gtest.h>

namespace docshow::hosts {
namespace {

TEST(NoteRowsTest, AsManyAsFitThenHowManyMore) {
  const std::vector<std::string> lines = {"a.txt:1:1: warning: one", "a.txt:2:1: warning: two",
                                          "a.txt:3:1: note: three"};
  const struct {
    int rows, columns;
    std::vector<std::string> shown;
  } cases[] = {
      {3, 80, lines},
      {5, 80, lines},
      {2, 80, {"a.txt:1:1: warning: one", "and 2 more"}},
      {1, 80, {"and 3 more"}},
      {0, 80, {}},
      {3, 11, {"a.txt:1:1: ", "a.txt:2:1: ", "a.txt:3:1: "}},  // cut to the width
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NoteRows(lines, c.rows, c.columns), c.shown) << c.rows << "x" << c.columns;
  }
}

// A finding quotes the author's text: what the PC has shows as its glyph, nothing else reaches
// the terminal as it is.
TEST(NoteRowsTest, ShowsThePcsCharactersAndNothingThatDrivesTheTerminal) {
  const struct {
    const char* line;
    const char* shown;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x94\x80", "caf\x82 \xC4"},  // é and ─ have PC glyphs
      {"5 \xE2\x82\xAC", "5 ?"},                     // € has none
      {"\x1B[31mred\x07", "?[31mred?"},              // ESC and BEL
      {"\xC2\x9B"
       "31m \xFF",
       "?31m ?"},  // a C1 control, a byte that is no UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NoteRows({c.line}, 1, 80), std::vector<std::string>{c.shown}) << c.line;
  }
}

}  // namespace
}  // namespace docshow::hosts
