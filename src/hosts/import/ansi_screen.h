// An 80-column PC screen driven as DOS's ANSI driver drives it: the bytes of an ANSI art file go
// in, the cells they leave come out. The screen grows downwards instead of scrolling, so that
// art taller than a screen keeps every row.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "image/result.h"

namespace docshow::import {

inline constexpr int kArtColumns = 80;
// How far down the art may go: far more than a document holds, little enough for memory.
inline constexpr int kMaxArtRows = 4096;

// A cell's `from` says which byte of the art wrote or erased it, so that what lint finds in the
// made text is named at its place in the art file.
inline constexpr uint32_t kNoArtByte = UINT32_MAX;

struct ArtCell {
  uint8_t character = ' ';
  uint8_t attribute = 0x07;    // a PC text attribute: grey on black, as DOS starts
  uint32_t from = kNoArtByte;  // the offset in the art of the byte that wrote it; none yet
  // Cells are alike when they look alike, whichever byte wrote them.
  friend bool operator==(const ArtCell& a, const ArtCell& b) {
    return a.character == b.character && a.attribute == b.attribute;
  }
};
using ArtRow = std::array<ArtCell, kArtColumns>;

// Runs `art` (without its SAUCE record) through the driver and returns the rows it wrote, down
// to the last one that holds anything but blanks on black. Fails when the art goes below
// kMaxArtRows.
//
// What the driver does, byte by byte: CR goes to column 0, LF to the start of the next row (art
// files with LF alone mean that too), a tab to the next multiple of 8, backspace one column
// back, BEL nothing; ESC [ params letter is a control sequence: SGR m (0 reset, 1 bold, the
// bright foreground; 5 blink, attribute bit 7; 7 inverse; 22, 25, 27 undo them; 30-37 and 40-47
// the colours, 39 and 49 the default ones, 90-97 bright foregrounds, 100-107 backgrounds, which
// the PC cannot show bright beside blinking), cursor up A, down B, forward C, back D (stopping
// at the screen's edges), position H and f (rows from the top of the art), save s and restore u,
// erase in display J (0 to the end, 1 from the start, 2 all and home) and in line K (0, 1, 2),
// erased cells blank in the current colours; other sequences are skipped, an ESC without '[' is
// dropped. Every other byte is a character, written in the current colours; after column 80
// the cursor wraps to the next row. ANSI colour n is PC colour (n&1)<<2 | n&2 | n>>2.
Result<std::vector<ArtRow>> RunAnsiDriver(std::span<const uint8_t> art);

}  // namespace docshow::import
