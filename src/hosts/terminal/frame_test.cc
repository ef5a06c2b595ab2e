/*
 * Checks that BuildFrame picks glyphs and styles by attribute and video mode. One screen is built
 * in colour and then again in mode 7, so the same cells are looked up in both halves of the
 * palette.
 */
#include "hosts/terminal/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/test_terminal.h"

namespace docshow::hosts {
namespace {

using platform::Cell;
using platform::Screen;
using testing::BlankScreen;
using testing::Put;

GlyphTable AsciiGlyphs() { return MakeGlyphTable(GlyphSet{false, ""}); }
const Palette kPalette = MakePalette(ColourDepth::kSixteen);

TEST(FrameTest, ShowsGlyphsInTheirStyles) {
  Screen screen = BlankScreen(0x1F);
  Put(screen, 0, 0, "Title", 0x70);
  Put(screen, 3, 10, "secret", 0x11);  // blue on blue
  const Frame frame = BuildFrame(screen, AsciiGlyphs(), kPalette);
  EXPECT_EQ(frame.at(0, 0), (TerminalCell{U'T', CellStyle{0, 7}}));
  // Attribute 1Fh is foreground 15 on background 1. The expected background is 4 because the PC
  // numbers blue 1 and terminals number it 4; 70h reads the same in both numberings.
  EXPECT_EQ(frame.at(1, 0), (TerminalCell{U' ', CellStyle{15, 4}}));
  EXPECT_EQ(frame.at(3, 10).glyph, U' ') << "text in its background colour is not shown";

  // Just the mode changes here; the cells written above stay.
  screen.mode = 7;
  Put(screen, 5, 0, "x", 0x00);
  const Frame mono = BuildFrame(screen, AsciiGlyphs(), kPalette);
  EXPECT_EQ(mono.at(0, 0), (TerminalCell{U'T', CellStyle{0, 7}})) << "70h is reverse";
  EXPECT_EQ(mono.at(1, 0).style, (CellStyle{15, 0})) << "1Fh is intense on a monochrome display";
  EXPECT_EQ(mono.at(5, 0).glyph, U' ') << "00h is blank on a monochrome display";
}

}  // namespace
}  // namespace docshow::hosts
