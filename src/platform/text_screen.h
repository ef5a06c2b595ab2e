// The text screen as a front-end shows it: cells and the BIOS cursor.
#pragma once

#include <array>
#include <cstdint>

namespace docshow::platform {

// One cell of the text screen.
struct Cell {
  uint8_t character = 0;
  uint8_t attribute = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What a front-end shows: page 0 of the text screen of the current mode and the BIOS cursor.
struct Screen {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  uint8_t mode = 3;
  std::array<Cell, kRows * kColumns> cells{};
  int cursor_row = 0;
  int cursor_column = 0;
  const Cell& at(int row, int column) const { return cells[row * kColumns + column]; }
};

}  // namespace docshow::platform
