#include "platform/memory.h"

#include <cstdlib>
#include <new>

#include "image/coding.h"

namespace docshow::platform {

Memory::Memory() : bytes_(static_cast<uint8_t*>(std::calloc(kSize, 1))) {
  if (!bytes_) {
    throw std::bad_alloc();
  }
}

void Memory::Free::operator()(uint8_t* bytes) const { std::free(bytes); }

uint8_t Memory::Read8(uint16_t segment, uint16_t offset) const {
  return bytes_[Linear(segment, offset)];
}

void Memory::Write8(uint16_t segment, uint16_t offset, uint8_t value) {
  bytes_[Linear(segment, offset)] = value;
}

uint16_t Memory::Read16(uint16_t segment, uint16_t offset) const {
  const auto high_offset = static_cast<uint16_t>(offset + 1);
  return image::WordOf(Read8(segment, offset), Read8(segment, high_offset));
}

void Memory::Write16(uint16_t segment, uint16_t offset, uint16_t value) {
  Write8(segment, offset, image::LowByte(value));
  Write8(segment, static_cast<uint16_t>(offset + 1), image::HighByte(value));
}

// The highest segment, FFFFh, still ends inside kSize, so every segment is a whole 64 KB.
std::span<uint8_t, 0x10000> Memory::Segment(uint16_t segment) {
  return std::span<uint8_t, 0x10000>(bytes_.get() + Linear(segment, 0), 0x10000);
}

std::span<const uint8_t, 0x10000> Memory::Segment(uint16_t segment) const {
  return std::span<const uint8_t, 0x10000>(bytes_.get() + Linear(segment, 0), 0x10000);
}

}  // namespace docshow::platform
