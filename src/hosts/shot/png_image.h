// Pictures of the screen as PNG files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/result.h"

namespace docshow::hosts {

// The PNG of a picture `width` x `height` given as RGBA pixels, rows from the top; the alpha
// bytes are dropped. A picture of at most 16 colours, as every text screen is, is written with a
// palette of them at 4 bits a pixel; any other as 8-bit RGB.
Result<std::vector<uint8_t>> EncodePng(std::span<const uint8_t> rgba, int width, int height);

}  // namespace docshow::hosts
