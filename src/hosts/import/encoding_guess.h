// A text that is not UTF-8 is read as PC characters, but a Latin-1 or Windows text read so shows
// its accented letters as the PC's Greek, maths and box glyphs ("Café" as "CafΘ"): the sign of a
// wrong reading, and which --encoding would read it right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace docshow::import {

struct WrongReading {
  size_t offset;      // of the first byte that reads wrongly, in the text given
  size_t word_begin;  // the word around it: [word_begin, word_end)
  size_t word_end;
  std::string encoding;  // that would read it: "latin1", or "cp1252" where bytes 80h-9Fh occur
};

// The first place in `text` (not UTF-8 throughout) where a letter is followed, inside a word, by
// one of the PC's glyphs that Latin-1's accented letters become: a Greek or maths glyph
// (E0h-FEh, but not °, ⁿ or ², and µ and Ω only between letters, as in "10kΩ" they are meant), or
// a box glyph (B0h-DFh) between letters. nullopt when there is none.
std::optional<WrongReading> FindLatinReadAsPc(std::span<const uint8_t> text);

}  // namespace docshow::import
