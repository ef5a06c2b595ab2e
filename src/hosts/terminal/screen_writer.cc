#include "hosts/terminal/screen_writer.h"

#include <algorithm>

namespace docshow::hosts {

ScreenWriter::ScreenWriter(const TerminalCapabilities& caps, const GlyphSet& glyphs)
    : caps_(caps),
      glyphs_(glyphs),
      depth_(caps.depth()),
      reset_ends_line_drawing_(!caps.exit_line_drawing.empty() &&
                               caps.exit_attributes.find(caps.exit_line_drawing) !=
                                   std::string::npos) {}

void ScreenWriter::Forget() {
  shown_.reset();
  cursor_row_ = cursor_column_ = -1;
  pen_ = Pen{};
  line_drawing_.reset();
}

void ScreenWriter::ResetAttributes(std::string& out) {
  SetLineDrawing(false, out);
  out += caps_.exit_attributes;
  out += caps_.original_pair;
  pen_ = Pen{true, true, {}};
}

void ScreenWriter::MoveTo(int row, int column, std::string& out) {
  if (row == cursor_row_ && column == cursor_column_) {
    return;
  }
  out += Expand(caps_.cursor_address, row, column);
  cursor_row_ = row;
  cursor_column_ = column;
}

void ScreenWriter::SetColour(bool foreground, uint8_t colour, std::string& out) const {
  if (depth_ == ColourDepth::kDirect) {
    const Rgb rgb = PcColour(colour);
    out += foreground ? "\x1b[38;2;" : "\x1b[48;2;";
    out += std::to_string(rgb.red) + ';' + std::to_string(rgb.green) + ';' +
           std::to_string(rgb.blue) + 'm';
    return;
  }
  out += Expand(foreground ? caps_.set_foreground : caps_.set_background, colour);
}

void ScreenWriter::SetPen(const CellStyle& style, std::string& out) {
  const CellStyle& now = pen_.style;
  const bool attributes_off = (now.bold && !style.bold) || (now.underline && !style.underline) ||
                              (now.blink && !style.blink) || (now.reverse && !style.reverse);
  if (!pen_.known || (!pen_.default_colours && attributes_off)) {
    out += caps_.exit_attributes;
    if (reset_ends_line_drawing_) {
      line_drawing_ = false;
    }
    pen_ = Pen{true, true, {}};
  }
  const bool fresh = pen_.default_colours;
  if (style.bold && (fresh || !now.bold)) {
    out += caps_.bold;
  }
  if (style.underline && (fresh || !now.underline)) {
    out += caps_.underline;
  }
  if (style.blink && (fresh || !now.blink)) {
    out += caps_.blink;
  }
  if (style.reverse && (fresh || !now.reverse)) {
    out += caps_.reverse;
  }
  if (depth_ != ColourDepth::kNone) {
    if (fresh || now.foreground != style.foreground) {
      SetColour(true, style.foreground, out);
    }
    if (fresh || now.background != style.background) {
      SetColour(false, style.background, out);
    }
  }
  pen_.default_colours = false;
  pen_.style = style;
}

void ScreenWriter::SetLineDrawing(bool on, std::string& out) {
  if (line_drawing_ == on ||
      (!on && !line_drawing_.has_value() && caps_.exit_line_drawing.empty())) {
    return;
  }
  out += on ? caps_.enter_line_drawing : caps_.exit_line_drawing;
  line_drawing_ = on;
}

void ScreenWriter::PutCell(int row, int column, const TerminalCell& cell, std::string& out) {
  const int terminal_row = viewport_.top + row - viewport_.first_row;
  const int terminal_column = viewport_.left + column;
  const bool last_cell = terminal_row == viewport_.terminal_rows - 1 &&
                         terminal_column == viewport_.terminal_columns - 1;
  // A terminal that wraps at once after its last column would scroll the whole screen there.
  const bool scrolls = last_cell && caps_.auto_margins && !caps_.eat_newline_glitch;
  if (scrolls && (caps_.exit_auto_margins.empty() || caps_.enter_auto_margins.empty())) {
    return;
  }
  MoveTo(terminal_row, terminal_column, out);
  SetPen(cell.style, out);
  const EncodedGlyph glyph = EncodeGlyph(cell.glyph, glyphs_);
  SetLineDrawing(glyph.line_drawing, out);
  if (scrolls) {
    out += caps_.exit_auto_margins;
  }
  out += glyph.text();
  if (scrolls) {
    out += caps_.enter_auto_margins;
  }
  ++cursor_column_;
  if (cursor_column_ >= viewport_.terminal_columns) {
    cursor_row_ = cursor_column_ = -1;  // where it stands now differs from one terminal to another
  }
}

void ScreenWriter::Draw(const Frame& next, const Viewport& viewport, int cursor_row,
                        int cursor_column, std::string& out) {
  if (!shown_ || viewport != viewport_) {
    viewport_ = viewport;
    ResetAttributes(out);
    out += caps_.clear_screen;
    cursor_row_ = cursor_column_ = 0;
    shown_.reset();
  }
  const Frame* shown = shown_ ? &*shown_ : nullptr;
  for (int row = viewport.first_row; row < Frame::kRows; ++row) {
    for (int column = 0; column < Frame::kColumns; ++column) {
      const TerminalCell& cell = next.at(row, column);
      if (shown == nullptr || shown->at(row, column) != cell) {
        PutCell(row, column, cell, out);
      }
    }
  }
  shown_ = next;
  const int row = std::clamp(cursor_row, viewport.first_row, Frame::kRows - 1);
  MoveTo(viewport.top + row - viewport.first_row,
         viewport.left + std::clamp(cursor_column, 0, Frame::kColumns - 1), out);
}

}  // namespace docshow::hosts
