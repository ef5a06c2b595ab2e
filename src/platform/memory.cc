#include "platform/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "image/coding.h"

namespace docshow::platform {
namespace {

// Eight bytes at a time and without an early exit, which the compiler turns into vector code.
bool AllZero(const uint8_t* first, const uint8_t* last) {
  uint64_t seen = 0;
  for (; first + sizeof seen <= last; first += sizeof seen) {
    uint64_t word = 0;
    std::memcpy(&word, first, sizeof word);
    seen |= word;
  }
  for (; first < last; ++first) {
    seen |= *first;
  }
  return seen == 0;
}

}  // namespace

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

void Memory::Clear(uint32_t start, uint32_t size) {
  const uint32_t end = std::min(kSize, start + size);
  // In steps that end on page boundaries: an untouched page reads as zero from the system's
  // shared zero page and stays unbacked as long as nothing is written to it.
  constexpr uint32_t kPage = 4096;
  for (uint32_t chunk = start; chunk < end;) {
    const uint32_t next = std::min(end, (chunk / kPage + 1) * kPage);
    uint8_t* first = bytes_.get() + chunk;
    uint8_t* last = bytes_.get() + next;
    if (!AllZero(first, last)) {
      std::fill(first, last, uint8_t{0});
    }
    chunk = next;
  }
}

void Memory::Copy(uint32_t start, std::span<const uint8_t> bytes) {
  const size_t count = std::min<size_t>(bytes.size(), start < kSize ? kSize - start : 0);
  std::copy_n(bytes.begin(), count, bytes_.get() + start);
}

// The highest segment, FFFFh, still ends inside kSize, so every segment is a whole 64 KB.
std::span<uint8_t, 0x10000> Memory::Segment(uint16_t segment) {
  return std::span<uint8_t, 0x10000>(bytes_.get() + Linear(segment, 0), 0x10000);
}

std::span<const uint8_t, 0x10000> Memory::Segment(uint16_t segment) const {
  return std::span<const uint8_t, 0x10000>(bytes_.get() + Linear(segment, 0), 0x10000);
}

}  // namespace docshow::platform
