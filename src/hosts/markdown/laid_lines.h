// Lines of coloured characters, each knowing where in the Markdown it came from: what the
// layout of blocks makes, and how it becomes document text with colour codes and labels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/codes/source_positions.h"

namespace docshow::markdown {

struct Cell {
  char32_t character = U' ';
  uint8_t attribute = 0;
  codes::SourcePosition from;
  // A space between words, where a line may break and which is dropped at the break. Spaces in
  // code are not.
  bool breaks = false;
  // Not a character but a hard line break: the text after it starts a new line.
  bool hard_break = false;
};
using Cells = std::vector<Cell>;

struct LaidLine {
  Cells cells;
  codes::SourcePosition from;  // the place of the line itself, for an empty one and its codes
  std::optional<int> label;    // the digit of a label at the line's start
};

// Breaks `text` into lines of at most `width` columns: at spaces between words, and a word too
// long for a line is broken where the line ends. The first line starts with `first`, the
// others with `rest`. At least one line is made, even of nothing.
std::vector<LaidLine> WrapCells(const Cells& text, const Cells& first, const Cells& rest, int width,
                                codes::SourcePosition from);

// Cells for `text` (UTF-8) in one attribute, all from one place.
Cells CellsOf(std::string_view text, uint8_t attribute, codes::SourcePosition from);

// The width of `cells` on the screen: one column each.
inline int Width(std::span<const Cell> cells) { return static_cast<int>(cells.size()); }

// The colour code that sets `attribute`: "~1F" for 0x1F.
std::string ColourCode(uint8_t attribute);

// A line as document text (UTF-8, without its line end), and the Markdown place of each of its
// characters, codes included, with one more for the line's end. Every line that shows
// something opens with the colour of its first character and, when that differs, closes with
// `body`, so that it looks the same whichever line the viewer drew before it and leaves the
// rows it blanks after it in the page's colour. A tilde becomes "~~".
struct EmittedLine {
  std::string text;
  std::vector<codes::SourcePosition> places;
};
EmittedLine EmitLine(const LaidLine& line, uint8_t body);

}  // namespace docshow::markdown
