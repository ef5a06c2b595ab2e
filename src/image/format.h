// Numbers in messages: offsets in hex as the image's fields are usually read (0x02EC), sizes in
// decimal with thousands grouped (59,544).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace docshow::image {

inline std::string Hex(uint32_t value, int digits = 4) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, static_cast<unsigned>(value));
  return text;
}

inline std::string Grouped(uint64_t value) {
  std::string digits = std::to_string(value);
  for (size_t i = digits.size(); i > 3; i -= 3) {
    digits.insert(i - 3, ",");
  }
  return digits;
}

}  // namespace docshow::image
