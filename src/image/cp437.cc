#include "image/cp437.h"

namespace docshow::image {

char32_t Cp437ToUnicode(uint8_t byte) { return byte < 0x20 || byte > 0x7E ? U'?' : byte; }

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point <= 0x7E) {
    return static_cast<uint8_t>(code_point);
  }
  return std::nullopt;
}

}  // namespace docshow::image
