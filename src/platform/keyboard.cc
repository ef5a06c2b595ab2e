// The BIOS keyboard buffer: a ring of 16 word slots in the BIOS data area, with head and tail
// offsets beside it. One slot always stays free so that head == tail means empty, which is why
// a PC holds 15 keys, not 16.
#include "platform/keyboard.h"

#include "platform/bios_data_area.h"

namespace docshow::platform {
namespace {

constexpr uint16_t kSlotBytes = 2;

uint16_t NextSlot(uint16_t offset) {
  const auto next = static_cast<uint16_t>(offset + kSlotBytes);
  return next >= bda::kKeyboardBufferEnd ? bda::kKeyboardBuffer : next;
}

}  // namespace

Keyboard::Keyboard(Memory& memory) : memory_(memory) { Clear(); }

bool Keyboard::Type(Key key) {
  const uint16_t tail = memory_.Read16(bda::kSegment, bda::kKeyboardTail);
  const uint16_t next = NextSlot(tail);
  if (next == memory_.Read16(bda::kSegment, bda::kKeyboardHead)) {
    return false;
  }
  memory_.Write16(bda::kSegment, tail, static_cast<uint16_t>(key.scan << 8 | key.character));
  memory_.Write16(bda::kSegment, bda::kKeyboardTail, next);
  return true;
}

bool Keyboard::Empty() const {
  return memory_.Read16(bda::kSegment, bda::kKeyboardHead) ==
         memory_.Read16(bda::kSegment, bda::kKeyboardTail);
}

int Keyboard::Count() const {
  const int head = memory_.Read16(bda::kSegment, bda::kKeyboardHead);
  const int tail = memory_.Read16(bda::kSegment, bda::kKeyboardTail);
  const int ring_bytes = bda::kKeyboardBufferEnd - bda::kKeyboardBuffer;
  return ((tail - head + ring_bytes) % ring_bytes) / kSlotBytes;
}

void Keyboard::Clear() {
  memory_.Write16(bda::kSegment, bda::kKeyboardHead, bda::kKeyboardBuffer);
  memory_.Write16(bda::kSegment, bda::kKeyboardTail, bda::kKeyboardBuffer);
}

bool Keyboard::Peek(Key& key) const {
  if (Empty()) {
    return false;
  }
  const uint16_t word =
      memory_.Read16(bda::kSegment, memory_.Read16(bda::kSegment, bda::kKeyboardHead));
  key = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  return true;
}

bool Keyboard::Take(Key& key) {
  if (!Peek(key)) {
    return false;
  }
  const uint16_t head = memory_.Read16(bda::kSegment, bda::kKeyboardHead);
  memory_.Write16(bda::kSegment, bda::kKeyboardHead, NextSlot(head));
  return true;
}

}  // namespace docshow::platform
