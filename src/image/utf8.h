// Decoding UTF-8, for the text a document is prepared from and the bytes a terminal sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace docshow::image {

struct Utf8Decoding {
  enum class Status : uint8_t {
    kDecoded,     // code_point, from the first `length` bytes
    kIncomplete,  // the bytes are the start of a sequence but end before it does
    kInvalid,     // no well-formed sequence: the first `length` bytes (at least 1) are not one
  };
  Status status = Status::kInvalid;
  char32_t code_point = 0;
  size_t length = 1;
};

// The well-formed UTF-8 sequence at the start of `bytes` (not empty, first byte 0x80 or more):
// no overlong forms (E0 83 A9 is not 'é'), no surrogates, nothing past U+10FFFF.
Utf8Decoding DecodeUtf8(std::span<const uint8_t> bytes);

}  // namespace docshow::image
