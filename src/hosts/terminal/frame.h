// The emulated screen as terminal cells, and what changes between two of them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hosts/pc_display/cell_style.h"
#include "hosts/terminal/glyphs.h"
#include "platform/machine.h"

namespace docshow::hosts {

// One terminal cell: the glyph (a character of width one, from a GlyphTable) and its style.
struct TerminalCell {
  char32_t glyph = U' ';
  CellStyle style;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct Frame {
  static constexpr int kRows = platform::Screen::kRows;
  static constexpr int kColumns = platform::Screen::kColumns;
  std::array<TerminalCell, kRows * kColumns> cells{};
  const TerminalCell& at(int row, int column) const { return cells[row * kColumns + column]; }
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The style of every attribute on both of the PC's displays, worked out once for a terminal.
struct Palette {
  std::array<CellStyle, 256> colour;
  std::array<CellStyle, 256> monochrome;
};
Palette MakePalette(ColourDepth depth);

// The screen as the terminal shows it. Mode 7 is the monochrome display, every other mode colour.
Frame BuildFrame(const platform::Screen& screen, const GlyphTable& glyphs, const Palette& palette);

}  // namespace docshow::hosts
