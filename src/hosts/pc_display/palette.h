// The sixteen colours of the PC's colour text modes, as a VGA shows them.
#pragma once

#include <cstdint>

namespace docshow::hosts {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// PC colour 0-15 in the PC's order (1 blue, 4 red, 6 brown, 8-15 the bright forms); only the low
// four bits are looked at.
Rgb PcColour(uint8_t pc_colour);

}  // namespace docshow::hosts
