#include "image/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace docshow::image {
namespace {

// The glyphs of the IBM PC's character ROM, byte by byte. Deliberate choices: byte 0 is a blank
// (U+0020) rather than NUL, so that it can be shown; 0xE1 is the German sharp s, which the same
// glyph serves for beta; 0xFF is the no-break space, which the PC draws blank.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0x00: blank, then the glyphs of the control codes.
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 0x20: ASCII.
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    // 0x7F is the house.
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 0x80: accented letters and currency.
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // 0xB0: shades, then box drawing.
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // 0xE0: Greek and mathematics.
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// Code points that Unicode keeps apart from a PC glyph but that are drawn the same, so that text
// typed with either comes out right.
constexpr std::pair<char32_t, uint8_t> kEquivalents[] = {
    {U'\u03B2', 0xE1},  // Greek small beta: the PC's sharp s doubles as beta
    {U'\u03BC', 0xE6},  // Greek small mu, drawn as the micro sign
    {U'\u2126', 0xEA},  // ohm sign, drawn as capital omega
    {U'\u2211', 0xE4},  // n-ary summation, drawn as capital sigma
    {U'\u03D5', 0xED},  // Greek phi symbol
    {U'\u2205', 0xED},  // empty set, drawn as the PC's phi
    {U'\u2208', 0xEE},  // element of, drawn as the PC's epsilon
    {U'\u220E', 0xFE},  // end of proof, a black square
    {U'\u25AA', 0xFE},  // small black square
    {U'\u256D', 0xDA},  // rounded box corners, drawn as the square ones
    {U'\u256E', 0xBF}, {U'\u256F', 0xD9}, {U'\u2570', 0xC0},
};

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return kGlyphs[byte]; }

std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point < 0x80) {
    return static_cast<uint8_t>(code_point);
  }
  for (size_t byte = 0x80; byte < kGlyphs.size(); ++byte) {
    if (kGlyphs[byte] == code_point) {
      return static_cast<uint8_t>(byte);
    }
  }
  const auto* equivalent = std::find_if(std::begin(kEquivalents), std::end(kEquivalents),
                                        [&](const auto& e) { return e.first == code_point; });
  if (equivalent != std::end(kEquivalents)) {
    return equivalent->second;
  }
  return std::nullopt;
}

std::optional<uint8_t> Cp437ControlByteOfGlyph(char32_t code_point) {
  for (size_t byte = 0; byte < kGlyphs.size(); ++byte) {
    if (IsCp437ControlGlyph(static_cast<uint8_t>(byte)) && kGlyphs[byte] == code_point) {
      return static_cast<uint8_t>(byte);
    }
  }
  return std::nullopt;
}

void AppendUtf8(char32_t code_point, std::string& out) {
  const auto put = [&](uint32_t bits) { out.push_back(static_cast<char>(bits)); };
  const uint32_t c = code_point;
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | c >> 6);
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | c >> 12);
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | c >> 18);
    put(0x80 | (c >> 12 & 0x3F));
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

std::string Cp437ToUtf8(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (uint8_t byte : bytes) {
    AppendUtf8(Cp437ToUnicode(byte), out);
  }
  return out;
}

}  // namespace docshow::image
