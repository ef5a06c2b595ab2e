/*
 * Walks the zero-terminated strings of an environment block in order and returns the offset just
 * past the '=' of the first one whose name matches.
 */
#include "output/environment.h"

namespace docshow::output {

std::optional<uint16_t> FindEnvironmentValue(std::span<const uint8_t, 0x10000> block,
                                             std::string_view name) {
  size_t start = 0;
  // Each pass looks at one string; an empty string ends the block.
  while (start < block.size() && block[start] != 0) {
    size_t end = start;
    while (end < block.size() && block[end] != 0) {
      ++end;
    }
    if (end == block.size()) {
      return std::nullopt;
    }
    const std::string_view entry(reinterpret_cast<const char*>(&block[start]), end - start);
    // The size test comes first to keep entry[name.size()] in range; the '=' test rejects COMSPECX
    // when COMSPEC is wanted.
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return static_cast<uint16_t>(start + name.size() + 1);
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace docshow::output
