#include "hosts/pc_display/palette.h"

#include <array>

namespace docshow::hosts {

Rgb PcColour(uint8_t pc_colour) {
  // The VGA's default text palette: two thirds and one third of full intensity, with colour 6 the
  // dark yellow that the CGA monitor turned into brown by halving its green.
  static constexpr std::array<Rgb, 16> kColours = {{
      {0, 0, 0},
      {0, 0, 170},
      {0, 170, 0},
      {0, 170, 170},
      {170, 0, 0},
      {170, 0, 170},
      {170, 85, 0},
      {170, 170, 170},
      {85, 85, 85},
      {85, 85, 255},
      {85, 255, 85},
      {85, 255, 255},
      {255, 85, 85},
      {255, 85, 255},
      {255, 255, 85},
      {255, 255, 255},
  }};
  return kColours[pc_colour & 0x0F];
}

}  // namespace docshow::hosts
