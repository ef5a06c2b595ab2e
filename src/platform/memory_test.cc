#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace docshow::platform {
namespace {

// The end of what segment:offset pairs reach: FFFFh:FFFFh is the last byte.
constexpr uint32_t kReachable = 0xFFFF0 + 0x10000;

// A linear address as a segment and offset that reach it (above FFFF0h only segment FFFFh does).
struct Address {
  uint16_t segment, offset;
};
Address At(uint32_t linear) {
  const auto segment = static_cast<uint16_t>(std::min<uint32_t>(linear >> 4, 0xFFFF));
  return {segment, static_cast<uint16_t>(linear - uint32_t{segment} * 16)};
}

// Clearing zeroes exactly its range, whether it starts or ends inside a page or covers whole
// pages that are handed back, and leaves the bytes around it; cleared memory takes writes again.
TEST(MemoryTest, ClearZeroesItsRangeAndNothingElse) {
  struct Range {
    uint32_t start, size;
  };
  for (const Range range : {Range{0x1234, 0x10}, Range{0x0FF0, 0x20}, Range{0x3000, 0x2000},
                            Range{0x2FFF, 0x3002}, Range{0x10F000, 0x2000}, Range{0x5000, 0}}) {
    Memory memory;
    const uint32_t end = std::min(range.start + range.size, Memory::kSize);
    const uint32_t around_first = range.start >= 0x1100 ? range.start - 0x1100 : 0;
    const uint32_t around_last = std::min(end + 0x1100, kReachable);
    for (uint32_t linear = around_first; linear < around_last; ++linear) {
      memory.Write8(At(linear).segment, At(linear).offset, 0xAA);
    }
    memory.Clear(range.start, range.size);
    for (uint32_t linear = around_first; linear < around_last; ++linear) {
      const bool inside = linear >= range.start && linear < end;
      ASSERT_EQ(memory.Read8(At(linear).segment, At(linear).offset), inside ? 0 : 0xAA)
          << std::hex << "clearing " << range.size << " bytes at " << range.start << ", byte "
          << linear;
    }
    const Address first = At(range.start);
    memory.Write8(first.segment, first.offset, 7);
    EXPECT_EQ(memory.Read8(first.segment, first.offset), 7);
  }
}

}  // namespace
}  // namespace docshow::platform
