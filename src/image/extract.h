// Reading the document back out of an image.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/result.h"

namespace docshow::image {

// The TextLength bytes of the document text, as stored (PC characters, CR LF lines), once the
// image passes CheckImageLayout; otherwise that check's error.
Result<std::vector<uint8_t>> ExtractText(std::span<const uint8_t> file);

}  // namespace docshow::image
