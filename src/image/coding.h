// How the bytes of a document image are coded: little-endian words, and the DOS line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace docshow::image {

// The line end of DOS text: the document's lines, the banner, a command tail's end.
inline constexpr uint8_t kCr = 0x0D;
inline constexpr uint8_t kLf = 0x0A;
// Where a DOS text lister stops: the banner's end, never inside the banner's text.
inline constexpr uint8_t kDosEndOfFile = 0x1A;

// The word whose low byte comes first in memory, as the 8086 stores every word.
constexpr uint16_t WordOf(uint8_t low, uint8_t high) {
  return static_cast<uint16_t>(low | high << 8);
}
constexpr uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word); }
constexpr uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }

// The word at bytes[offset], bytes[offset + 1]. The caller keeps offset + 1 inside the buffer.
inline uint16_t GetWord(std::span<const uint8_t> bytes, size_t offset) {
  return WordOf(bytes[offset], bytes[offset + 1]);
}

// Stores `value` low byte first at bytes[offset].
inline void PutWord(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  bytes[offset] = LowByte(value);
  bytes[offset + 1] = HighByte(value);
}

}  // namespace docshow::image
