/*
 * Turns the text screen into RGBA pixels. LookOf reduces an attribute and the blink phase to two
 * colours and what is shown, and DrawScreenPixels combines that with the glyph and the cursor.
 * HasBlinkingCells and CursorColour ask LookOf too, so their answers agree with what is drawn.
 */
#include "hosts/pc_display/screen_pixels.h"

#include "hosts/pc_display/cell_style.h"
#include "hosts/pc_display/palette.h"
#include "hosts/pc_display/vga_font.h"

namespace docshow::hosts {
namespace {

constexpr uint8_t kMonochromeMode = 7;
constexpr uint8_t kBlinkBit = 0x80;
constexpr int kCursorFirstRow = 13;  // the VGA's cursor in the 16-line cell of modes 3 and 7
constexpr int kCursorLastRow = 14;
constexpr int kUnderlineRow = 14;

struct CellLook {
  Rgb foreground;
  Rgb background;
  bool glyph_shown = true;
  bool underline = false;
};

CellLook LookOf(uint8_t attribute, bool monochrome, BlinkPhase phase) {
  CellLook look;
  bool blink = false;
  if (monochrome) {
    // Sixteen colours make the style express intensity and reverse as colour numbers, as 0x0F
    // gives foreground 15. At lower depths they can come as the bold or reverse flags, which
    // CellLook has no place for.
    const CellStyle style =
        StyleForAttribute(attribute, Display::kMonochrome, ColourDepth::kSixteen);
    // The style speaks in terminal colour numbers; for the grey, white and black of the
    // monochrome display they are the PC's numbers too, but map them back to be sure.
    look.foreground = PcColour(TerminalColour(style.foreground));
    look.background = PcColour(TerminalColour(style.background));
    look.glyph_shown = !style.hidden;
    look.underline = style.underline;
    blink = style.blink;
  } else {
    look.foreground = PcColour(attribute & 0x0F);
    look.background = PcColour((attribute >> 4) & 0x07);
    blink = (attribute & kBlinkBit) != 0;
  }
  // The colours stay as they are, so a cursor on a character in its off phase still has its
  // foreground colour.
  if (blink && !phase.characters_on) {
    look.glyph_shown = false;
    look.underline = false;
  }
  return look;
}

void Put(std::span<uint8_t> pixels, size_t at, Rgb colour) {
  pixels[at] = colour.red;
  pixels[at + 1] = colour.green;
  pixels[at + 2] = colour.blue;
  pixels[at + 3] = 255;
}

}  // namespace

// `pixels` must hold kScreenPixelBytes, as nothing here checks its size. Every pixel is written,
// so its earlier contents do not matter.
void DrawScreenPixels(const platform::Screen& screen, BlinkPhase phase, std::span<uint8_t> pixels) {
  const bool monochrome = screen.mode == kMonochromeMode;
  for (int row = 0; row < platform::Screen::kRows; ++row) {
    for (int column = 0; column < platform::Screen::kColumns; ++column) {
      const platform::Cell& cell = screen.at(row, column);
      const CellLook look = LookOf(cell.attribute, monochrome, phase);
      const Glyph& glyph = VgaGlyph(cell.character);
      // A cursor position off the screen matches no cell, so no cursor is drawn.
      const bool cursor =
          phase.cursor_on && row == screen.cursor_row && column == screen.cursor_column;
      for (int y = 0; y < kGlyphHeight; ++y) {
        uint8_t bits = look.glyph_shown ? glyph[y] : 0;
        if ((look.underline && y == kUnderlineRow) ||
            (cursor && y >= kCursorFirstRow && y <= kCursorLastRow)) {
          // Comes after the glyph bits are chosen, so the cursor shows on hidden characters too.
          bits = 0xFF;
        }
        // The byte offset of this glyph line's left pixel: row 1, column 2, y 3 gives ((16 + 3) *
        // 640 + 16) * 4 = 48704.
        size_t at = (size_t{static_cast<size_t>(row * kGlyphHeight + y)} * kScreenWidthPixels +
                     static_cast<size_t>(column * kGlyphWidth)) *
                    kBytesPerPixel;
        for (int x = 0; x < kGlyphWidth; ++x, at += kBytesPerPixel) {
          // Bit 7 is the leftmost pixel: bits of 0xC0 light x 0 and 1.
          Put(pixels, at, (bits & (0x80 >> x)) != 0 ? look.foreground : look.background);
        }
      }
    }
  }
}

bool HasBlinkingCells(const platform::Screen& screen) {
  const bool monochrome = screen.mode == kMonochromeMode;
  for (const platform::Cell& cell : screen.cells) {
    // Comparing both phases, rather than testing bit 7, leaves out monochrome blanks such as 0x88,
    // which look the same in both. The character is not looked at, so a blinking space counts.
    const CellLook on = LookOf(cell.attribute, monochrome, {true, true});
    const CellLook off = LookOf(cell.attribute, monochrome, {false, true});
    if (on.glyph_shown != off.glyph_shown || on.underline != off.underline) {
      return true;
    }
  }
  return false;
}

Rgb CursorColour(const platform::Screen& screen) {
  // Must come before `at`, which would otherwise be asked for a cell outside the screen.
  if (screen.cursor_row < 0 || screen.cursor_row >= platform::Screen::kRows ||
      screen.cursor_column < 0 || screen.cursor_column >= platform::Screen::kColumns) {
    return {};
  }
  const platform::Cell& cell = screen.at(screen.cursor_row, screen.cursor_column);
  return LookOf(cell.attribute, screen.mode == kMonochromeMode, {}).foreground;
}

std::vector<uint8_t> DrawScreenPixels(const platform::Screen& screen, BlinkPhase phase) {
  std::vector<uint8_t> pixels(kScreenPixelBytes);
  DrawScreenPixels(screen, phase, pixels);
  return pixels;
}

}  // namespace docshow::hosts
