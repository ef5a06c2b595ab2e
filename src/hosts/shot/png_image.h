// Pictures of the screen as PNG files.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/result.h"

namespace docshow::hosts {

// The PNG (8-bit RGB, no alpha) of a picture `width` x `height` given as RGBA pixels, rows from
// the top; the alpha bytes are dropped.
Result<std::vector<uint8_t>> EncodePng(std::span<const uint8_t> rgba, int width, int height);

}  // namespace docshow::hosts
