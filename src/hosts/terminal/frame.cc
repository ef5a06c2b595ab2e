/*
 * Turns the emulated screen into terminal cells by table lookup. The palette holds a ready style
 * for each attribute byte, so BuildFrame looks up a style and a glyph per cell and derives no
 * colours itself.
 */
#include "hosts/terminal/frame.h"

namespace docshow::hosts {

Palette MakePalette(ColourDepth depth) {
  Palette palette;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int attribute = 0; attribute < 256; ++attribute) {
    const auto byte = static_cast<uint8_t>(attribute);
    palette.colour[attribute] = StyleForAttribute(byte, Display::kColour, depth);
    palette.monochrome[attribute] = StyleForAttribute(byte, Display::kMonochrome, depth);
  }
  return palette;
}

Frame BuildFrame(const platform::Screen& screen, const GlyphTable& glyphs, const Palette& palette) {
  const std::array<CellStyle, 256>& styles = screen.mode == 7 ? palette.monochrome : palette.colour;
  Frame frame;
  for (size_t index = 0; index < frame.cells.size(); ++index) {
    const platform::Cell& cell = screen.cells[index];
    TerminalCell& out = frame.cells[index];
    out.style = styles[cell.attribute];
    // Hidden text becomes spaces, so changing its characters leaves the frame's glyphs the same.
    out.glyph = out.style.hidden ? U' ' : glyphs[cell.character];
  }
  return frame;
}

}  // namespace docshow::hosts
