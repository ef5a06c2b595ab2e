#include "hosts/terminal/frame.h"

namespace docshow::hosts {

Palette MakePalette(ColourDepth depth) {
  Palette palette;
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
    out.glyph = out.style.hidden ? U' ' : glyphs[cell.character];
  }
  return frame;
}

std::vector<CellRun> DiffFrames(const Frame* shown, const Frame& next) {
  std::vector<CellRun> runs;
  for (int row = 0; row < Frame::kRows; ++row) {
    CellRun* open = nullptr;  // the run that the previous cell of this row went into
    for (int column = 0; column < Frame::kColumns; ++column) {
      const TerminalCell& cell = next.at(row, column);
      if (shown != nullptr && shown->at(row, column) == cell) {
        open = nullptr;
        continue;
      }
      if (open == nullptr || open->style != cell.style) {
        runs.push_back(CellRun{row, column, cell.style, {}});
        open = &runs.back();
      }
      open->glyphs.push_back(cell.glyph);
    }
  }
  return runs;
}

}  // namespace docshow::hosts
