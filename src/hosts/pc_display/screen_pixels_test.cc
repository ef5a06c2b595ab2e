/*
 * Samples single pixels of the picture that DrawScreenPixels makes of a text screen, taking a cell
 * as 8 pixels wide and 16 scan lines high. The tests put a few characters in a Screen, draw it and
 * compare chosen points with expected colours through PixelAt. They cover colour and monochrome
 * attributes, blink phases, the cursor's shape, and glyphs that must reach the edges of their
 * cells.
 */
#include "hosts/pc_display/screen_pixels.h"

#include <gtest/gtest.h>

#include "hosts/pc_display/palette.h"

namespace docshow::hosts {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 170};
constexpr Rgb kRed{170, 0, 0};
constexpr Rgb kGrey{170, 170, 170};
constexpr Rgb kYellow{255, 255, 85};
constexpr Rgb kWhite{255, 255, 255};

Rgb PixelAt(const std::vector<uint8_t>& pixels, int x, int y) {
  // Rows follow one another without padding, so (43, 34) is pixel 34 * kScreenWidthPixels + 43.
  // The vector is not range-checked here: x and y must lie within the picture.
  const size_t at = (size_t(y) * kScreenWidthPixels + size_t(x)) * kBytesPerPixel;
  EXPECT_EQ(pixels[at + 3], 255);
  return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

// 'A' in the VGA font: row 2 has only bit 3 set (0x10), row 5 is 0xC6.
constexpr uint8_t kLetterA = 0x41;

struct Case {
  const char* name;
  uint8_t mode;
  uint8_t attribute;
  BlinkPhase phase;
  Rgb glyph_pixel;       // (3, 2) of the cell: part of the A
  Rgb background_pixel;  // (0, 2): beside it
  Rgb underline_pixel;   // (0, 14): below it
};

TEST(ScreenPixelsTest, ACellShowsItsGlyphInTheColoursOfItsAttribute) {
  // In mode 3 the low four bits pick the foreground and bits 4 to 6 the background: 0x1E is 14 on
  // 1, yellow on blue. Bit 7 blinks, so 0xCE has background 4, red, and 0x9E shows plain blue in
  // the off phase.
  const Case cases[] = {
      {"yellow on blue", 3, 0x1E, {}, kYellow, kBlue, kBlue},
      {"background bit 7 is blink, not brightness", 3, 0xCE, {}, kYellow, kRed, kRed},
      {"blinking, phase off", 3, 0x9E, {false, true}, kBlue, kBlue, kBlue},
      {"blinking, phase on", 3, 0x9E, {true, true}, kYellow, kBlue, kBlue},
      {"monochrome normal", 7, 0x07, {}, kGrey, kBlack, kBlack},
      {"monochrome intense", 7, 0x0F, {}, kWhite, kBlack, kBlack},
      {"monochrome reverse", 7, 0x70, {}, kBlack, kGrey, kGrey},
      {"monochrome underline", 7, 0x01, {}, kGrey, kBlack, kGrey},
      {"monochrome blank", 7, 0x00, {}, kBlack, kBlack, kBlack},
      {"monochrome: colour 4 on 1 is normal", 7, 0x14, {}, kGrey, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Screen screen;
    screen.mode = c.mode;
    // The cursor is parked in the last cell, away from the pixels compared.
    screen.cursor_row = 24;
    screen.cursor_column = 79;
    screen.cells[2 * platform::Screen::kColumns + 5] = {kLetterA, c.attribute};
    const std::vector<uint8_t> pixels = DrawScreenPixels(screen, c.phase);
    const int x = 5 * 8;
    const int y = 2 * 16;
    EXPECT_EQ(PixelAt(pixels, x + 3, y + 2), c.glyph_pixel);
    EXPECT_EQ(PixelAt(pixels, x + 0, y + 2), c.background_pixel);
    EXPECT_EQ(PixelAt(pixels, x + 0, y + 14), c.underline_pixel);
    EXPECT_EQ(PixelAt(pixels, x + 6, y + 5), c.glyph_pixel);  // 0xC6: bit 1 is the seventh pixel
    EXPECT_EQ(PixelAt(pixels, x + 7, y + 5), c.background_pixel);
  }
}

TEST(ScreenPixelsTest, TheCursorIsTwoScanLinesInTheForegroundWhileItsPhaseIsOn) {
  platform::Screen screen;
  screen.cursor_row = 1;
  screen.cursor_column = 0;
  // Index 80 is row 1, column 0, under the cursor; a space has no lit pixels that could be
  // mistaken for it.
  screen.cells[80] = {' ', 0x1E};
  const int y = 16;
  const std::vector<uint8_t> on = DrawScreenPixels(screen, {true, true});
  EXPECT_EQ(PixelAt(on, 4, y + 12), kBlue);
  EXPECT_EQ(PixelAt(on, 4, y + 13), kYellow);
  EXPECT_EQ(PixelAt(on, 4, y + 14), kYellow);
  EXPECT_EQ(PixelAt(on, 4, y + 15), kBlue);
  EXPECT_EQ(PixelAt(DrawScreenPixels(screen, {true, false}), 4, y + 13), kBlue);
}

TEST(ScreenPixelsTest, TheBlocksAndLinesOfTheCharacterSetFillTheirCellsEdges) {
  platform::Screen screen;
  screen.cursor_row = 24;
  screen.cursor_column = 79;
  screen.cells[0] = {0xDB, 0x07};  // full block
  screen.cells[1] = {0xCD, 0x07};  // double horizontal line
  const std::vector<uint8_t> pixels = DrawScreenPixels(screen);
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(PixelAt(pixels, 0, y), kGrey) << y;
    EXPECT_EQ(PixelAt(pixels, 7, y), kGrey) << y;
  }
  // A horizontal line runs through both edges of its cell, so that neighbours join.
  int lit_rows = 0;
  for (int y = 0; y < 16; ++y) {
    if (PixelAt(pixels, 8, y) == kGrey) {
      EXPECT_EQ(PixelAt(pixels, 15, y), kGrey) << y;
      ++lit_rows;
    }
  }
  // Without this count a glyph with no line at all would pass the loop.
  EXPECT_EQ(lit_rows, 2);
}

}  // namespace
}  // namespace docshow::hosts
