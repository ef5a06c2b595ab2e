/*
 * Checks the byte-to-glyph table in both directions. Chosen pairs pin single entries, while loops
 * over the byte range check that glyphs are distinct and lead back to their bytes. Ordinary
 * characters return through UnicodeToCp437 and control-code glyphs through
 * Cp437ControlByteOfGlyph, so each lookup is also tested on input it must turn down.
 */
#include "image/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace docshow::image {
namespace {

TEST(Cp437, GlyphsOfChosenBytes) {
  const struct {
    uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x03, U'♥'}, {0x0D, U'♪'}, {0x18, U'↑'}, {0x1A, U'→'},
      {0x1B, U'←'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'},
      {0x82, U'é'}, {0x9A, U'Ü'}, {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xB3, U'│'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xDF, U'▀'}, {0xE1, U'ß'},
      {0xE6, U'µ'}, {0xEA, U'Ω'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int{c.byte};
  }
}

// Byte 0 is left out because it shows U+0020, the glyph of 0x20. insert reports false on a repeat,
// so the later of two equal bytes is named.
TEST(Cp437, EveryByteHasItsOwnGlyphButZeroIsBlank) {
  std::set<char32_t> glyphs;
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_TRUE(glyphs.insert(Cp437ToUnicode(static_cast<uint8_t>(byte))).second)
        << "byte " << byte << " shares its glyph";
  }
}

TEST(Cp437, GlyphsAbovePrintableAsciiMapBack) {
  for (int byte = 0x20; byte < 256; ++byte) {
    if (byte == 0x7F) {
      continue;  // the house is a control code's glyph
    }
    // An empty optional never equals an int, so a glyph with no way back fails here too.
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(byte))), byte) << "byte " << byte;
  }
}

TEST(Cp437, UnicodeToPcCharacters) {
  const struct {
    char32_t code_point;
    std::optional<uint8_t> byte;
  } cases[] = {
      {U'\t', 0x09},  // ASCII controls are themselves
      {U'\x7F', 0x7F},       {U'ä', 0x84},
      {U'╬', 0xCE},          {U'β', 0xE1},       // look-alikes
      {U'μ', 0xE6},          {U'\u2126', 0xEA},  // ohm sign
      {U'╭', 0xDA},          {U'╯', 0xD9},
      {U'☺', std::nullopt},  // control-code glyphs are not mapped back
      {U'→', std::nullopt},  {U'€', std::nullopt},
      {U'😀', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnicodeToCp437(c.code_point), c.byte) << "U+" << std::hex << uint32_t{c.code_point};
  }
}

// Bytes 0 and 0x20 both show a blank, and neither is a control glyph, so both expect nullopt.
TEST(Cp437, TheControlBytesGlyphsMapBackToThem) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto pc = static_cast<uint8_t>(byte);
    EXPECT_EQ(Cp437ControlByteOfGlyph(Cp437ToUnicode(pc)),
              IsCp437ControlGlyph(pc) ? std::optional<uint8_t>(pc) : std::nullopt)
        << "byte " << byte;
  }
  EXPECT_EQ(Cp437ControlByteOfGlyph(U'\x01'), std::nullopt);  // the control character itself
}

TEST(Cp437, ToUtf8) {
  const uint8_t bytes[] = {0x41, 0x00, 0x82, 0xC9, 0x01};
  EXPECT_EQ(Cp437ToUtf8(bytes), "A é╔☺");
  std::string out;
  // U+1F600 lies above 0xFFFF and takes the four-byte branch, which no PC glyph reaches.
  AppendUtf8(U'😀', out);
  EXPECT_EQ(out, "😀");
}

}  // namespace
}  // namespace docshow::image
