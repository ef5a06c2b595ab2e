// Conventional memory as DOS hands it out.
#pragma once

#include <cstdint>

namespace docshow::platform {

// A block of conventional memory as DOS hands it out: its first paragraph and its size.
struct MemoryBlock {
  uint16_t segment = 0;
  uint16_t paragraphs = 0;
  friend bool operator==(const MemoryBlock&, const MemoryBlock&) = default;
};

// The first segment past conventional memory: DOS blocks end here at the latest.
inline constexpr uint16_t kConventionalMemoryTop = 0xA000;

}  // namespace docshow::platform
