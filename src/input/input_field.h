// An InputField in the program's segment: a maximum-length byte m, m character slots (0 = empty)
// and a terminator byte that is always 0. The entry is the characters from slot 0 up to the first
// empty slot, or all m slots; consumers read it from slot 0 as a zero-terminated string.
#pragma once

#include <cstdint>

#include "image/segment.h"

namespace docshow::input {

class InputField {
 public:
  // `offset` is the field's maximum-length byte.
  InputField(image::ProgramSegment segment, uint16_t offset) : segment_(segment), offset_(offset) {}

  uint8_t MaxLength() const { return segment_.Byte(offset_); }
  // The offset of slot k: the entry read as a zero-terminated string starts at SlotOffset(0).
  uint16_t SlotOffset(uint8_t k) const { return static_cast<uint16_t>(offset_ + 1 + k); }
  uint8_t Slot(uint8_t k) const { return segment_.Byte(SlotOffset(k)); }
  void SetSlot(uint8_t k, uint8_t character) { segment_.SetByte(SlotOffset(k), character); }

  // The number of characters before the first empty slot, or m when no slot is empty.
  uint8_t EntryLength() const {
    uint8_t n = 0;
    while (n < MaxLength() && Slot(n) != 0) {
      ++n;
    }
    return n;
  }
  // Empties all m slots; the terminator is left alone (it is 0 already).
  void Clear() {
    for (uint8_t k = 0; k < MaxLength(); ++k) {
      SetSlot(k, 0);
    }
  }

 private:
  image::ProgramSegment segment_;
  uint16_t offset_;
};

}  // namespace docshow::input
