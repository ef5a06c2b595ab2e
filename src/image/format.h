// Numbers in messages: offsets in hex as the image's fields are usually read (0x02EC), sizes in
// decimal with thousands grouped (59,544); and text from outside (a key script, a file name, a
// document's command) as it can be shown on a terminal without the terminal obeying it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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

// `text` with printable ASCII as it is and every other byte (control characters, escape
// sequences, bytes above 0x7E) as \xHH; then a backslash is shown as \\, so that the text
// shown stands for exactly one text.
inline std::string PrintableAscii(std::string_view text) {
  const auto printable = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E;
  };
  const bool escaped = !std::all_of(text.begin(), text.end(), printable);
  std::string shown;
  for (const char c : text) {
    if (!printable(c)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    } else if (c == '\\' && escaped) {
      shown += "\\\\";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace docshow::image
