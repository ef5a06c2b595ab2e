/*
 * Decodes one UTF-8 sequence: the lead byte gives the length, the first payload bits and the
 * second byte's range, then a loop checks and folds in six bits per further byte.
 */
#include "image/utf8.h"

namespace docshow::image {

Utf8Decoding DecodeUtf8(std::span<const uint8_t> bytes) {
  using Status = Utf8Decoding::Status;
  const uint8_t lead = bytes[0];
  size_t length = 0;
  char32_t code_point = 0;
  // The second byte's range rules out the overlong forms and the surrogates and caps the value.
  uint8_t second_min = 0x80;
  uint8_t second_max = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    second_min = lead == 0xE0 ? 0xA0 : 0x80;
    second_max = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    second_min = lead == 0xF0 ? 0x90 : 0x80;
    second_max = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {Status::kInvalid, 0, 1};
  }
  // Each byte present is checked before the end is reported, so E2 7A is kInvalid with length 1
  // although it is also too short. E2 94 80 folds to 0x2, 0x94, 0x2500.
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) {
      return {Status::kIncomplete, 0, i};
    }
    const uint8_t min = i == 1 ? second_min : 0x80;
    const uint8_t max = i == 1 ? second_max : 0xBF;
    if (bytes[i] < min || bytes[i] > max) {
      return {Status::kInvalid, 0, i};
    }
    code_point = code_point << 6 | (bytes[i] & 0x3Fu);
  }
  return {Status::kDecoded, code_point, length};
}

}  // namespace docshow::image
