/*
 * Maps byte offsets to lines and columns by binary search over line starts collected once.
 */
#include "hosts/codes/source_positions.h"

#include <algorithm>

#include "image/coding.h"

namespace docshow::codes {

ByteLines::ByteLines(std::span<const uint8_t> file) : starts_{0} {
  for (size_t i = 0; i < file.size(); ++i) {
    // A CR before LF is passed over, so the pair ends one line.
    if (file[i] == image::kLf ||
        (file[i] == image::kCr && (i + 1 == file.size() || file[i + 1] != image::kLf))) {
      starts_.push_back(i + 1);
    }
  }
}

SourcePosition ByteLines::PlaceOf(size_t offset) const {
  const auto start = std::upper_bound(starts_.begin(), starts_.end(), offset) - 1;
  return {static_cast<size_t>(start - starts_.begin()) + 1, offset - *start + 1};
}

}  // namespace docshow::codes
