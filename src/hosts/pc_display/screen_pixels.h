// The text screen as a VGA draws it: 80x25 cells of 8x16 pixels, the PC's palette and font.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "hosts/pc_display/palette.h"
#include "platform/machine.h"

namespace docshow::hosts {

inline constexpr int kScreenWidthPixels = platform::Screen::kColumns * 8;
inline constexpr int kScreenHeightPixels = platform::Screen::kRows * 16;
inline constexpr int kBytesPerPixel = 4;  // red, green, blue, and 255 (opaque)
inline constexpr size_t kScreenPixelBytes =
    size_t{kScreenWidthPixels} * kScreenHeightPixels * kBytesPerPixel;

// Where the blinking parts stand: blinking characters (attribute bit 7) and the cursor are seen
// only while their phase is on.
struct BlinkPhase {
  bool characters_on = true;
  bool cursor_on = true;
};

// Draws `screen` into `pixels` (kScreenPixelBytes, rows from the top, RGBA). Mode 7 is drawn as
// the monochrome display shows it (light grey and white on black, underline), every other mode in
// colour. The cursor is two scan lines (13 and 14) in the foreground colour of its cell.
void DrawScreenPixels(const platform::Screen& screen, BlinkPhase phase, std::span<uint8_t> pixels);
std::vector<uint8_t> DrawScreenPixels(const platform::Screen& screen, BlinkPhase phase = {});

// Whether any cell of `screen` blinks, so that its two phases look different.
bool HasBlinkingCells(const platform::Screen& screen);

// The colour the cursor is drawn in: the foreground of the cell it stands on (black when it
// stands off the screen).
Rgb CursorColour(const platform::Screen& screen);

}  // namespace docshow::hosts
