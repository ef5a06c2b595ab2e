/*
 * One loop reads braced arguments for both copying and skipping, storing bytes only while room
 * lasts.
 */
#include "render/braced_argument.h"

#include "image/coding.h"

namespace docshow::render {
namespace {
using image::kCr;
constexpr uint8_t kClose = '}';
}  // namespace

uint16_t CopyBracedArgument(image::ProgramSegment& segment, uint16_t& position,
                            uint16_t destination, uint16_t capacity) {
  uint16_t copied = 0;
  for (;;) {
    const uint8_t byte = segment.Byte(position++);
    if (byte == kClose || byte == kCr) {
      return copied;
    }
    // Reading goes on when the destination is full: 70 bytes with capacity 63 store 63 and pass
    // over 7.
    if (copied < capacity) {
      segment.SetByte(static_cast<uint16_t>(destination + copied), byte);
      ++copied;
    }
  }
}

void SkipBracedArgument(image::ProgramSegment& segment, uint16_t& position) {
  // Capacity 0 keeps the loop from ever writing at offset 0.
  CopyBracedArgument(segment, position, 0, 0);
}

}  // namespace docshow::render
