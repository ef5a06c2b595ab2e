/*
 * Turns the stretch of the emulated screen between a saved position and the cursor into console
 * text. Each row's cells are gathered as raw PC bytes and encoded in one go by EncodeText, which
 * also turns box lines into ASCII.
 */
#include "hosts/terminal/console_text.h"

#include <algorithm>

namespace docshow::hosts {

std::string ConsoleTextSince(const platform::Screen& screen, int row, int column,
                             const GlyphTable& glyphs, const GlyphSet& set) {
  using platform::Screen;
  const int end_row = screen.cursor_row;
  const int end_column = screen.cursor_column;
  if (end_row < row || (end_row == row && end_column <= column)) {
    return {};
  }
  std::string text;
  for (int r = row; r <= end_row; ++r) {
    if (r > row) {
      text += "\r\n";
    }
    const int first = r == row ? column : 0;
    int last = Screen::kColumns;  // one past the last cell taken
    if (r == end_row) {
      last = end_column;
    } else {
      // Blankness is judged by the glyph shown, so a 00h cell, which shows as a space, is trimmed
      // just like 20h.
      while (last > first && glyphs[screen.at(r, last - 1).character] == U' ') {
        --last;
      }
    }
    std::string bytes;
    // The clamp keeps the read inside the row should the cursor's column lie past the last cell.
    for (int c = first; c < std::min(last, Screen::kColumns); ++c) {
      bytes += static_cast<char>(screen.at(r, c).character);
    }
    text += EncodeText(bytes, glyphs, set);
  }
  return text;
}

}  // namespace docshow::hosts
