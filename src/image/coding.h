// Little-endian words in byte buffers: how every word of a document image is stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace docshow::image {

// The word at bytes[offset], bytes[offset + 1]. The caller keeps offset + 1 inside the buffer.
inline uint16_t GetWord(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Stores `value` low byte first at bytes[offset].
inline void PutWord(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace docshow::image
