#include "hosts/import/encoding_guess.h"

#include <algorithm>

namespace docshow::import {
namespace {

constexpr size_t kLongestWord = 24;  // of the word quoted around the place

// ASCII letters and the PC's own accented ones (80h-A5h).
bool IsLetter(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= 0x80 && byte <= 0xA5);
}

bool IsWordByte(uint8_t byte) { return byte > ' ' && byte != 0x7F && byte != 0xFF; }

bool ReadsWrongly(std::span<const uint8_t> text, size_t at) {
  const uint8_t byte = text[at];
  if (at == 0 || !IsLetter(text[at - 1])) {
    return false;
  }
  const bool letter_after = at + 1 < text.size() && IsLetter(text[at + 1]);
  if (byte >= 0xB0 && byte <= 0xDF) {
    return letter_after;  // box glyphs stand beside letters only in a wrong reading
  }
  if (byte == 0xE6 || byte == 0xEA) {
    return letter_after;  // µ and Ω end units (10kΩ, 5mµ)
  }
  return byte >= 0xE0 && byte <= 0xFE && byte != 0xF8 && byte != 0xFC && byte != 0xFD;
}

}  // namespace

std::optional<WrongReading> FindLatinReadAsPc(std::span<const uint8_t> text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (!ReadsWrongly(text, at)) {
      continue;
    }
    size_t begin = at;
    while (begin > 0 && at - begin < kLongestWord && IsWordByte(text[begin - 1])) {
      --begin;
    }
    size_t end = at + 1;
    while (end < text.size() && end - at < kLongestWord && IsWordByte(text[end])) {
      ++end;
    }
    const bool windows =
        std::any_of(text.begin(), text.end(), [](uint8_t b) { return b >= 0x80 && b <= 0x9F; });
    return WrongReading{at, begin, end, windows ? "cp1252" : "latin1"};
  }
  return std::nullopt;
}

}  // namespace docshow::import
