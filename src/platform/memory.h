// The emulated PC's real-mode address space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace docshow::platform {

// The real-mode address space: 1 MB and the 64 KB above it that a segment:offset pair can reach.
class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;
  static constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
    return uint32_t{segment} * 16 + offset;
  }

  Memory();
  uint8_t Read8(uint16_t segment, uint16_t offset) const;
  void Write8(uint16_t segment, uint16_t offset, uint8_t value);
  uint16_t Read16(uint16_t segment, uint16_t offset) const;  // little-endian, wraps in segment
  void Write16(uint16_t segment, uint16_t offset, uint16_t value);
  // Zeroes `size` bytes from the linear address `start`. A page that is zero already is only
  // read, so that memory nothing has written stays without pages of its own.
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
  // From calloc: the pages come zeroed from the system and take memory only once written, so a
  // program that uses 64 KB costs 64 KB, not the whole megabyte.
  std::unique_ptr<uint8_t[], Free> bytes_;
};

}  // namespace docshow::platform
