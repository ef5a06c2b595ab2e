/*
 * Checks ConsoleTextSince against screens built by hand. Each case gives a screen with its cursor,
 * a start position and the exact text expected between the two, encoded without UTF-8 or line
 * drawing.
 */
#include "hosts/terminal/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace docshow::hosts {
namespace {

using platform::Cell;
using platform::Screen;

// Rows not listed stay filled with spaces. The cursor is set apart from the text, so the caller
// must place it after the last character that should count.
Screen WithText(std::initializer_list<std::pair<int, std::string>> rows, int cursor_row,
                int cursor_column) {
  Screen screen;
  screen.cells.fill(Cell{' ', 0x1F});
  for (const auto& [row, text] : rows) {
    for (size_t c = 0; c < text.size(); ++c) {
      screen.cells[row * Screen::kColumns + c] = Cell{static_cast<uint8_t>(text[c]), 0x1F};
    }
  }
  screen.cursor_row = cursor_row;
  screen.cursor_column = cursor_column;
  return screen;
}

TEST(ConsoleTextTest, GivesWhatWasWrittenSinceAPosition) {
  const GlyphSet ascii{false, ""};
  const GlyphTable glyphs = MakeGlyphTable(ascii);
  struct Case {
    const char* name;
    Screen screen;
    int row, column;
    std::string expected;
  };
  // In the first case row 0 is all blanks and trims to nothing, leaving just the CR LF before the
  // 14 characters up to column 14.
  const Case cases[] = {
      {"a message on the next line", WithText({{1, "Press a key..."}}, 1, 14), 0, 0,
       "\r\nPress a key..."},
      {"text on the same row", WithText({{2, "abcdef"}}, 2, 6), 2, 3, "def"},
      {"two rows, trailing blanks dropped", WithText({{0, "one"}, {1, "two"}}, 1, 3), 0, 0,
       "one\r\ntwo"},
      {"nothing written", WithText({{0, "old"}}, 0, 3), 0, 3, ""},
      {"a cursor above the start", WithText({}, 0, 0), 5, 0, ""},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(ConsoleTextSince(test.screen, test.row, test.column, glyphs, ascii), test.expected)
        << test.name;
  }
}

}  // namespace
}  // namespace docshow::hosts
