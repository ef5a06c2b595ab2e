#include "screen/video_output.h"

#include "screen/screen.h"

namespace docshow::screen {
namespace {
constexpr uint8_t kRetraceBit = 0x01;
}  // namespace

void VideoOutput::SetCursor(uint8_t row, uint8_t column) {
  if (segment_.DirectVideo() == 0) {
    pc_.SetCursor(row, column);
    return;
  }
  segment_.SetVideoCell(static_cast<uint16_t>((row * kColumns + column) * 2));
}

void VideoOutput::WriteChar(uint8_t character, uint8_t attribute) {
  if (segment_.DirectVideo() == 0) {
    pc_.WriteCharAndAttribute(character, attribute, 1);
    return;
  }
  // Store only during a retrace, so the picture is not disturbed: first let any retrace in
  // progress end, then catch the start of the next one with interrupts off.
  const uint16_t port = segment_.CrtStatusPort();
  while ((pc_.In(port) & kRetraceBit) != 0) {
  }
  pc_.DisableInterrupts();
  while ((pc_.In(port) & kRetraceBit) == 0) {
  }
  pc_.StoreWord(segment_.VideoSegment(), segment_.VideoCell(),
                static_cast<uint16_t>(attribute << 8 | character));
  pc_.EnableInterrupts();
}

}  // namespace docshow::screen
