/*
 * Chooses a character for each PC byte and the bytes that send it to the terminal. MakeGlyphTable
 * settles once what the locale and the line-drawing set can show, and EncodeGlyph later turns a
 * table value into bytes. Both must get the same GlyphSet under the same locale, or a glyph judged
 * usable may end up as '?'. EncodeText serves text outside the screen, where line drawing is not
 * available.
 */
#include "hosts/terminal/glyphs.h"

#include <climits>
#include <cstring>
#include <cwchar>

#include "image/cp437.h"

namespace docshow::hosts {
namespace {

// The nearest ASCII character of each glyph of the control codes 00h-1Fh and of the bytes
// 80h-FFh, chosen by looks: accents dropped, box lines as '+', '-', '|' and '=', shades and blocks
// as '.', ':' and '#', arrows as '<', '>', '^', 'v'.
constexpr std::string_view kControlAscii = " oo*****#o#ooJJ*><|!PS-|^v><L-^v";
// Sixteen bytes to a row, starting at 80h: 82h is the third character of the first row, 'e'.
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8oen"
    "=+><||/~o..vn2# ";
// NearestAscii indexes both strings without a bounds check, so their lengths must match the byte
// ranges exactly.
static_assert(kControlAscii.size() == 32 && kHighAscii.size() == 128);

// Whether the C library can write `glyph` in the current locale as one character of width one;
// stores its bytes in `out`.
bool LocaleHas(char32_t glyph, EncodedGlyph& out) {
  const auto wide = static_cast<wchar_t>(glyph);
  // wcwidth gives -1 for a character the locale cannot print, 0 for a combining one and 2 for a
  // wide one; none of these would fill exactly one cell.
  if (::wcwidth(wide) != 1) {
    return false;
  }
  // The conversion goes to a local buffer because wcrtomb may write up to MB_LEN_MAX bytes, more
  // than an EncodedGlyph holds. `out` is untouched on failure.
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const size_t size = std::wcrtomb(bytes, wide, &state);
  if (size == static_cast<size_t>(-1) || size > out.bytes.size()) {
    return false;
  }
  std::memcpy(out.bytes.data(), bytes, size);
  out.size = static_cast<uint8_t>(size);
  return true;
}

// Gives 0 also when the glyph has a line-drawing character but this terminal lacks it: with "qx",
// a top left corner maps to 'l', which is not found.
char LineDrawingOf(char32_t glyph, const GlyphSet& set) {
  const char line = LineDrawingFor(glyph);
  return line != 0 && set.line_drawing.find(line) != std::string::npos ? line : 0;
}

EncodedGlyph OneByte(char byte, bool line_drawing) {
  EncodedGlyph out;
  out.bytes[0] = byte;
  out.size = 1;
  out.line_drawing = line_drawing;
  return out;
}

}  // namespace

char NearestAscii(uint8_t byte) {
  if (byte < 0x20) {
    return kControlAscii[byte];
  }
  if (byte == 0x7F) {
    return '^';  // the house
  }
  if (byte >= 0x80) {
    return kHighAscii[byte - 0x80];
  }
  return static_cast<char>(byte);
}

// Several glyphs share one result, so it cannot be turned back into a glyph. Whether the terminal
// has the character is for LineDrawingOf to check.
char LineDrawingFor(char32_t glyph) {
  switch (glyph) {
    case U'┌':
    case U'╒':
    case U'╓':
    case U'╔':
      return 'l';
    case U'┐':
    case U'╕':
    case U'╖':
    case U'╗':
      return 'k';
    case U'└':
    case U'╘':
    case U'╙':
    case U'╚':
      return 'm';
    case U'┘':
    case U'╛':
    case U'╜':
    case U'╝':
      return 'j';
    case U'├':
    case U'╞':
    case U'╟':
    case U'╠':
      return 't';
    case U'┤':
    case U'╡':
    case U'╢':
    case U'╣':
      return 'u';
    case U'┬':
    case U'╤':
    case U'╥':
    case U'╦':
      return 'w';
    case U'┴':
    case U'╧':
    case U'╨':
    case U'╩':
      return 'v';
    case U'┼':
    case U'╪':
    case U'╫':
    case U'╬':
      return 'n';
    case U'─':
    case U'═':
      return 'q';
    case U'│':
    case U'║':
      return 'x';
    case U'░':
      return 'h';
    case U'▒':
    case U'▓':
      return 'a';
    case U'█':
      return '0';
    case U'♦':
      return '`';
    case U'°':
      return 'f';
    case U'±':
      return 'g';
    case U'≤':
      return 'y';
    case U'≥':
      return 'z';
    case U'π':
      return '{';
    case U'£':
      return '}';
    case U'·':
    case U'∙':
    case U'•':
      return '~';
    case U'↑':
      return '-';
    case U'↓':
      return '.';
    case U'←':
      return ',';
    case U'→':
      return '+';
    default:
      return 0;
  }
}

GlyphTable MakeGlyphTable(const GlyphSet& set) {
  GlyphTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    // In the C locale with "q" as the line-drawing set, CDh stays a double horizontal line, since
    // it can be drawn with 'q', while C9h needs 'l' and becomes '+'.
    const char32_t glyph = image::Cp437ToUnicode(static_cast<uint8_t>(byte));
    EncodedGlyph unused;
    // A wider or unknown character would move every cell after it on its row.
    const bool usable = (glyph >= 0x20 && glyph < 0x7F) ||
                        (glyph > 0x7F && LocaleHas(glyph, unused)) ||
                        (!set.utf8 && LineDrawingOf(glyph, set) != 0);
    table[byte] = usable ? glyph : static_cast<char32_t>(NearestAscii(static_cast<uint8_t>(byte)));
  }
  return table;
}

EncodedGlyph EncodeGlyph(char32_t glyph, const GlyphSet& set) {
  if (glyph < 0x80) {
    return OneByte(static_cast<char>(glyph), false);
  }
  EncodedGlyph out;
  // UTF-8 takes at most four bytes per character, which is the size of `bytes`.
  if (set.utf8) {
    std::string utf8;
    image::AppendUtf8(glyph, utf8);
    std::memcpy(out.bytes.data(), utf8.data(), utf8.size());
    out.size = static_cast<uint8_t>(utf8.size());
    return out;
  }
  // The locale comes before line drawing, so in ISO-8859-1 a degree sign goes out as its own byte
  // even if the terminal also lists 'f'.
  if (LocaleHas(glyph, out)) {
    return out;
  }
  if (const char line = LineDrawingOf(glyph, set); line != 0) {
    return OneByte(line, true);
  }
  return OneByte('?', false);  // not a value of the glyph table
}

std::string EncodeText(std::string_view pc_bytes, const GlyphTable& glyphs, const GlyphSet& set) {
  std::string text;
  for (const char c : pc_bytes) {
    const auto byte = static_cast<uint8_t>(c);
    const EncodedGlyph glyph = EncodeGlyph(glyphs[byte], set);
    // This text is sent without switching character sets, so the 'q' of a horizontal line would
    // appear as a letter. The original byte is looked up again instead: C4h gives '-'.
    if (glyph.line_drawing) {
      text += NearestAscii(byte);
    } else {
      text += glyph.text();
    }
  }
  return text;
}

}  // namespace docshow::hosts
