// Tables of {document, keys, expected row} for tests of the whole viewer: each case is played
// and one screen row checked, its characters and the attributes of some of its cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "test_support/assert_ok.h"
#include "testing/viewer_kit.h"

namespace docshow::testing {

struct RowCase {
  struct Cell {
    int column;
    uint8_t attribute;
  };
  const char* name;
  std::string document;
  const char* keys;
  int row;                  // the screen row checked
  std::string shown;        // its characters, trailing blanks removed (zero bytes as spaces)
  std::vector<Cell> cells;  // attributes of some of its cells
};

// Plays every case and checks its row; a failure names the case.
inline void ExpectRows(std::span<const RowCase> cases) {
  for (const RowCase& c : cases) {
    const Played played = PlayText(c.document, c.keys);
    ASSERT_OK(played) << c.name;
    const platform::Screen& screen = played.final_screen();
    EXPECT_EQ(TrimmedRow(screen, c.row), c.shown) << c.name;
    for (const RowCase::Cell& cell : c.cells) {
      EXPECT_EQ(AttributeAt(screen, c.row, cell.column), cell.attribute)
          << c.name << ", column " << cell.column;
    }
  }
}

}  // namespace docshow::testing
