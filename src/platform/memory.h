// The emulated PC's real-mode address space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "image/coding.h"

namespace docshow::platform {

// The real-mode address space: 1 MB and the 64 KB above it that a segment:offset pair can reach.
class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;
  static constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
    return uint32_t{segment} * 16 + offset;
  }

  Memory();
  // In the header: the viewer and the BIOS reach memory a byte at a time.
  uint8_t Read8(uint16_t segment, uint16_t offset) const { return bytes_[Linear(segment, offset)]; }
  void Write8(uint16_t segment, uint16_t offset, uint8_t value) {
    bytes_[Linear(segment, offset)] = value;
  }
  // Little-endian; the high byte of offset FFFFh is at offset 0 of the same segment.
  uint16_t Read16(uint16_t segment, uint16_t offset) const {
    const auto high = static_cast<uint16_t>(offset + 1);
    return image::WordOf(Read8(segment, offset), Read8(segment, high));
  }
  void Write16(uint16_t segment, uint16_t offset, uint16_t value) {
    Write8(segment, offset, image::LowByte(value));
    Write8(segment, static_cast<uint16_t>(offset + 1), image::HighByte(value));
  }
  // Zeroes `size` bytes from the linear address `start`. Whole pages are handed back to the
  // system, which gives them again zeroed when next touched, so that clearing memory nothing
  // has used neither reads nor writes it.
  void Clear(uint32_t start, uint32_t size);
  // Copies `bytes` to the linear address `start`.
  void Copy(uint32_t start, std::span<const uint8_t> bytes);
  // The 64 KB that segment:0000..segment:FFFF address.
  std::span<uint8_t, 0x10000> Segment(uint16_t segment);
  std::span<const uint8_t, 0x10000> Segment(uint16_t segment) const;

 private:
  struct Free {
    void operator()(uint8_t* bytes) const;
  };
  // Mapped from the system (calloc where there are no mappings): the pages come zeroed and take
  // memory only once written, so a program that uses 64 KB costs 64 KB, not the whole megabyte.
  std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace docshow::platform
