// The characters that show the PC's glyphs on a terminal, and the bytes that send them.
//
// A UTF-8 terminal shows nearly every glyph as its Unicode character. Any other terminal shows a
// glyph as itself where its locale's character set has it, box lines and shades through the
// terminal's line-drawing set, and everything else as the nearest ASCII character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace docshow::hosts {

// What the terminal can take: its locale's character set and its line-drawing characters.
struct GlyphSet {
  bool utf8 = true;
  // The VT100 line-drawing characters the terminal has (the first of each pair of terminfo's
  // acsc, such as "q" for a horizontal line); empty for none.
  std::string line_drawing;
};

// The character each PC byte shows as on the terminal, one column wide.
using GlyphTable = std::array<char32_t, 256>;

// The glyph of every byte where the terminal can show it, else the nearest ASCII character. Reads
// the C library's current LC_CTYPE (the terminal's locale), which must not change while the table
// is used.
GlyphTable MakeGlyphTable(const GlyphSet& set);

// The ASCII character closest to the PC glyph of `byte` ('e' for e acute, '+' for a box corner).
char NearestAscii(uint8_t byte);

// The VT100 line-drawing character that draws `glyph` ('l' for a top left corner, 'q' for a
// horizontal line; double lines as single ones), or 0 for none.
char LineDrawingFor(char32_t glyph);

// How a glyph of a GlyphTable goes to the terminal.
struct EncodedGlyph {
  std::array<char, 4> bytes{};
  uint8_t size = 0;
  bool line_drawing = false;  // one character of the line-drawing set, sent between smacs/rmacs
  std::string_view text() const { return {bytes.data(), size}; }
};

// `glyph` (a value of MakeGlyphTable(set)) in the locale's character set, or in the line-drawing
// set where the locale has no such character.
EncodedGlyph EncodeGlyph(char32_t glyph, const GlyphSet& set);

// The text of PC bytes in the locale's character set, for text outside the screen (a window title,
// a command's console output): line drawing and glyphs the locale lacks become ASCII.
std::string EncodeText(std::string_view pc_bytes, const GlyphTable& glyphs, const GlyphSet& set);

}  // namespace docshow::hosts
