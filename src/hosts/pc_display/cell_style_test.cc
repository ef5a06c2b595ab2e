/*
 * Checks how PC attributes become terminal styles, with a table of attribute, display and colour
 * depth against the whole expected style. Style and With build the expected values, and Describe
 * spells out both sides when a row fails. A second test checks the colour number mapping by
 * itself, for all sixteen colours.
 */
#include "hosts/pc_display/cell_style.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace docshow::hosts {
namespace {

// The longest text, with three-digit colours and all five flags, is 49 characters, so it fits the
// buffer; returning a std::string copies it out before the array goes away.
std::string Describe(const CellStyle& s) {
  char text[96];
  std::snprintf(text, sizeof text, "fg %d bg %d%s%s%s%s%s", s.foreground, s.background,
                s.bold ? " bold" : "", s.underline ? " underline" : "", s.blink ? " blink" : "",
                s.reverse ? " reverse" : "", s.hidden ? " hidden" : "");
  return text;
}

struct Case {
  uint8_t attribute;
  Display display;
  ColourDepth depth;
  CellStyle expected;
};

// Fills the first two members by position, so it depends on `foreground` and `background` staying
// first in CellStyle; the flags keep their false defaults.
CellStyle Style(uint8_t fg, uint8_t bg) { return CellStyle{fg, bg}; }
// Works on a copy and sets the one flag that the member pointer names.
CellStyle With(CellStyle s, bool CellStyle::*flag) {
  s.*flag = true;
  return s;
}

TEST(CellStyleTest, MapsAttributesToTerminalStyles) {
  using enum Display;
  using enum ColourDepth;
  constexpr auto kBold = &CellStyle::bold;
  constexpr auto kBlink = &CellStyle::blink;
  constexpr auto kUnderline = &CellStyle::underline;
  constexpr auto kReverse = &CellStyle::reverse;
  constexpr auto kHidden = &CellStyle::hidden;
  // 0x4E has foreground 14, whose low bits 6 become 3 and keep the bright bit, giving 11, and
  // background 4, giving 1. 0x91 is blue on blue, so it is hidden and loses its blink, while 0x99
  // is bright blue on blue and stays visible. With eight colours 0x08 ends as 0 on 0, but bold
  // keeps it from being hidden. On the monochrome display 0x71 is underlined, not reverse, because
  // reverse needs foreground 0.
  const std::vector<Case> cases = {
      // Colour: PC blue (1) is terminal 4, PC red (4) is terminal 1, brown (6) is yellow (3).
      {0x1F, kColour, kSixteen, Style(15, 4)},
      {0x70, kColour, kSixteen, Style(0, 7)},
      {0x71, kColour, kSixteen, Style(4, 7)},
      {0x17, kColour, kSixteen, Style(7, 4)},
      {0x4E, kColour, kSixteen, Style(11, 1)},
      {0x36, kColour, kSixteen, Style(3, 6)},
      {0x08, kColour, kSixteen, Style(8, 0)},
      // Bit 7 is blink, never a bright background.
      {0x9F, kColour, kSixteen, With(Style(15, 4), kBlink)},
      {0xF0, kColour, kSixteen, With(Style(0, 7), kBlink)},
      // Eight colours: bright foregrounds as bold.
      {0x1F, kColour, kEight, With(Style(7, 4), kBold)},
      {0x08, kColour, kEight, With(Style(0, 0), kBold)},
      {0x1E, kColour, kEight, With(Style(3, 4), kBold)},
      // Text in its own background colour is blank.
      {0x00, kColour, kSixteen, With(Style(7, 0), kHidden)},
      {0x11, kColour, kSixteen, With(Style(7, 4), kHidden)},
      {0x91, kColour, kSixteen, With(Style(7, 4), kHidden)},
      {0x99, kColour, kSixteen, With(Style(12, 4), kBlink)},
      // Monochrome as the MDA decodes it.
      {0x07, kMonochrome, kSixteen, Style(7, 0)},
      {0x0F, kMonochrome, kSixteen, Style(15, 0)},
      {0x0F, kMonochrome, kEight, With(Style(7, 0), kBold)},
      {0x01, kMonochrome, kSixteen, With(Style(7, 0), kUnderline)},
      {0x09, kMonochrome, kSixteen, With(Style(15, 0), kUnderline)},
      {0x71, kMonochrome, kSixteen, With(Style(7, 0), kUnderline)},
      {0x70, kMonochrome, kSixteen, Style(0, 7)},
      {0xF0, kMonochrome, kSixteen, With(Style(0, 7), kBlink)},
      {0x00, kMonochrome, kSixteen, With(Style(7, 0), kHidden)},
      {0x88, kMonochrome, kSixteen, With(Style(7, 0), kHidden)},
      {0x1F, kMonochrome, kSixteen, Style(15, 0)},
      {0x87, kMonochrome, kSixteen, With(Style(7, 0), kBlink)},
      // A terminal without colours: attributes alone, colour shown as monochrome.
      {0x70, kMonochrome, kNone, With(Style(7, 0), kReverse)},
      {0x0F, kMonochrome, kNone, With(Style(7, 0), kBold)},
      {0x70, kColour, kNone, With(Style(7, 0), kReverse)},
      {0x1F, kColour, kNone, With(Style(7, 0), kBold)},
  };
  for (const Case& test : cases) {
    const CellStyle style = StyleForAttribute(test.attribute, test.display, test.depth);
    // The attribute is widened to int because a uint8_t would print as a character.
    EXPECT_EQ(style, test.expected) << "attribute " << std::hex << int{test.attribute} << " on "
                                    << (test.display == kColour ? "colour" : "monochrome")
                                    << " with depth " << static_cast<int>(test.depth) << ": got "
                                    << Describe(style) << ", want " << Describe(test.expected);
  }
}

TEST(CellStyleTest, TerminalColoursSwapRedAndBlue) {
  // Indexed by PC colour. Bit 3 passes through unchanged, so 9 becomes 12 just as 1 becomes 4.
  const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (uint8_t pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(TerminalColour(pc), expected[pc]) << "PC colour " << int{pc};
  }
}

}  // namespace
}  // namespace docshow::hosts
