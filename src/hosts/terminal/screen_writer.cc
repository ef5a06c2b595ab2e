#include "hosts/terminal/screen_writer.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace docshow::hosts {
namespace {

// A background no frame cell has: what an erase leaves on a terminal without bce.
constexpr uint8_t kDefaultColour = 0xFF;
// Rows that a scroll must save before it pays for its own bytes.
constexpr int kMinimumScrolledCells = 24;

// The parameters of `code` if it is one plain SGR (CSI parameters m) with parameters.
std::optional<std::string_view> SgrParameters(std::string_view code) {
  constexpr std::string_view kCsi = "\x1b[";
  if (code.size() <= kCsi.size() + 1 || !code.starts_with(kCsi) || code.back() != 'm') {
    return std::nullopt;
  }
  const std::string_view parameters = code.substr(kCsi.size(), code.size() - kCsi.size() - 1);
  if (parameters.find_first_not_of("0123456789;") != std::string_view::npos) {
    return std::nullopt;
  }
  return parameters;
}

bool PlainBlank(const TerminalCell& cell) {
  return cell.glyph == U' ' && !cell.style.reverse && !cell.style.underline;
}

}  // namespace

bool SameLook(const TerminalCell& a, const TerminalCell& b) {
  if (PlainBlank(a) && PlainBlank(b)) {
    return a.style.background == b.style.background;
  }
  return a.glyph == b.glyph && a.style == b.style;
}

ScreenWriter::ScreenWriter(const TerminalCapabilities& caps, const GlyphSet& glyphs)
    : caps_(caps),
      glyphs_(glyphs),
      depth_(caps.depth()),
      reset_ends_line_drawing_(!caps.exit_line_drawing.empty() &&
                               caps.exit_attributes.find(caps.exit_line_drawing) !=
                                   std::string::npos) {
  // xterm's rep, "%p1%c\E[%p2%{1}%-%db", prints the character and then repeats it; the repeat
  // alone serves characters of more than one byte too.
  constexpr std::string_view kCharacterFirst = "%p1%c";
  if (caps.back_colour_erase && caps.repeat_char.starts_with(kCharacterFirst)) {
    repeat_tail_ = caps.repeat_char.substr(kCharacterFirst.size());
  }
}

void ScreenWriter::Forget() {
  shown_known_ = false;
  cursor_row_ = cursor_column_ = -1;
  region_top_ = region_bottom_ = -1;  // the terminal may have been reset meanwhile
  pen_ = Pen{};
  line_drawing_.reset();
}

void ScreenWriter::ResetAttributes(std::string& out) {
  SetLineDrawing(false, out);
  out += caps_.exit_attributes;
  out += caps_.original_pair;
  pen_ = Pen{true, true, {}};
  if (region_top_ >= 0) {
    out += Expand(caps_.scroll_region, 0, viewport_.terminal_rows - 1);
    region_top_ = region_bottom_ = -1;
    cursor_row_ = cursor_column_ = -1;
  }
}

TerminalCell ScreenWriter::ErasedCell() const {
  TerminalCell cell;
  cell.style.foreground = kDefaultColour;
  cell.style.background = kDefaultColour;
  if (caps_.back_colour_erase && pen_.known && !pen_.default_colours) {
    cell.style.background = pen_.style.background;
  }
  return cell;
}

void ScreenWriter::MoveToTerminalCell(int row, int column, std::string& out) {
  if (row != cursor_row_ || column != cursor_column_) {
    out += Expand(caps_.cursor_address, row, column);
    cursor_row_ = row;
    cursor_column_ = column;
  }
}

void ScreenWriter::MoveTo(const Frame& next, int row, int column, std::string& out) {
  const int terminal_row = TerminalRow(row);
  const int terminal_column = TerminalColumn(column);
  if (terminal_row == cursor_row_ && terminal_column == cursor_column_) {
    return;
  }
  std::string best = Expand(caps_.cursor_address, terminal_row, terminal_column);
  // From the start of the row: CR, and LF where it cannot scroll (the bottom of the region or
  // of the screen).
  int from_column = -1;
  std::string prefix;
  if (cursor_row_ == terminal_row && cursor_column_ >= 0 && cursor_column_ < terminal_column) {
    from_column = cursor_column_;
  } else if (cursor_row_ >= 0 && cursor_row_ + 1 == terminal_row && caps_.cursor_down == "\n" &&
             caps_.carriage_return == "\r" && cursor_row_ != region_bottom_ &&
             cursor_row_ != viewport_.terminal_rows - 1) {
    prefix = "\r\n";
    from_column = 0;
  }
  if (from_column >= 0 && from_column <= terminal_column) {
    const int gap = terminal_column - from_column;
    std::string way = prefix;
    if (gap > 0 && !caps_.cursor_right.empty()) {
      way += Expand(caps_.cursor_right, gap);
    }
    // Writing the cells in between again costs a byte a cell where they are one-byte
    // characters in the pen's style (they show what they show already).
    std::string rewrite = prefix;
    bool can_rewrite = pen_.known && !pen_.default_colours;
    for (int c = from_column; c < terminal_column && can_rewrite; ++c) {
      const int frame_column = c - viewport_.left;
      if (frame_column < 0) {
        can_rewrite = false;
        break;
      }
      const TerminalCell& cell = next.at(row, frame_column);
      const EncodedGlyph glyph = EncodeGlyph(cell.glyph, glyphs_);
      can_rewrite = cell.style == pen_.style && glyph.size == 1 &&
                    glyph.line_drawing == line_drawing_.value_or(false) &&
                    SameLook(shown_.at(row, frame_column), cell);
      rewrite += glyph.text();
    }
    if (can_rewrite && rewrite.size() < best.size()) {
      best = rewrite;
    }
    if ((gap == 0 || !caps_.cursor_right.empty()) && way.size() < best.size()) {
      best = way;
    }
  }
  out += best;
  cursor_row_ = terminal_row;
  cursor_column_ = terminal_column;
}

std::string ScreenWriter::ColourCode(bool foreground, uint8_t colour) {
  if (depth_ == ColourDepth::kDirect) {
    const Rgb rgb = PcColour(TerminalColour(colour));
    return (foreground ? "\x1b[38;2;" : "\x1b[48;2;") + std::to_string(rgb.red) + ';' +
           std::to_string(rgb.green) + ';' + std::to_string(rgb.blue) + 'm';
  }
  const std::string& code = foreground ? caps_.set_foreground : caps_.set_background;
  if (colour >= colour_codes_.size() / 2) {
    return Expand(code, colour);
  }
  std::string& expanded = colour_codes_[(foreground ? 0 : colour_codes_.size() / 2) + colour];
  if (expanded.empty()) {
    expanded = Expand(code, colour);
  }
  return expanded;
}

void ScreenWriter::SetPen(const CellStyle& style, std::string& out) {
  const CellStyle& now = pen_.style;
  if (pen_.known && !pen_.default_colours && now == style) {
    return;
  }
  // A plain SGR joins the one just before it: ECMA-48 takes several parameters in one SGR, and
  // a change of both colours costs two bytes less.
  bool joinable = false;
  const auto add = [&](std::string_view code) {
    const std::optional<std::string_view> parameters = SgrParameters(code);
    if (parameters && joinable) {
      out.back() = ';';
      out += *parameters;
      out += 'm';
      return;
    }
    out += code;
    joinable = parameters.has_value();
  };
  const bool attributes_off = (now.bold && !style.bold) || (now.underline && !style.underline) ||
                              (now.blink && !style.blink) || (now.reverse && !style.reverse);
  if (!pen_.known || (!pen_.default_colours && attributes_off)) {
    add(caps_.exit_attributes);
    if (reset_ends_line_drawing_) {
      line_drawing_ = false;
    }
    pen_ = Pen{true, true, {}};
  }
  const bool fresh = pen_.default_colours;
  if (style.bold && (fresh || !now.bold)) {
    add(caps_.bold);
  }
  if (style.underline && (fresh || !now.underline)) {
    add(caps_.underline);
  }
  if (style.blink && (fresh || !now.blink)) {
    add(caps_.blink);
  }
  if (style.reverse && (fresh || !now.reverse)) {
    add(caps_.reverse);
  }
  if (depth_ != ColourDepth::kNone) {
    if (fresh || now.foreground != style.foreground) {
      add(ColourCode(true, style.foreground));
    }
    if (fresh || now.background != style.background) {
      add(ColourCode(false, style.background));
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

void ScreenWriter::Advance(int cells) {
  cursor_column_ += cells;
  if (cursor_column_ >= viewport_.terminal_columns) {
    cursor_row_ = cursor_column_ = -1;  // where it stands now differs from one terminal to another
  }
}

void ScreenWriter::PutGlyph(const EncodedGlyph& glyph, int count, std::string& out) {
  SetLineDrawing(glyph.line_drawing, out);
  out += glyph.text();
  if (count > 1) {
    const std::string repeat = repeat_tail_.empty() ? "" : Expand(repeat_tail_, 0, count);
    if (!repeat.empty() && repeat.size() < glyph.text().size() * static_cast<size_t>(count - 1)) {
      out += repeat;
    } else {
      for (int k = 1; k < count; ++k) {
        out += glyph.text();
      }
    }
  }
  Advance(count);
}

void ScreenWriter::Scroll(int top, int bottom, int lines, std::string& out) {
  const bool full_width = viewport_.left == 0 && viewport_.terminal_columns == Frame::kColumns;
  if (!full_width || !caps_.back_colour_erase) {
    // The rows that come in are blank: in the default colours, which the surround must keep.
    if (caps_.back_colour_erase && !(pen_.known && pen_.default_colours)) {
      SetLineDrawing(false, out);
      out += caps_.exit_attributes;
      pen_ = Pen{true, true, {}};
    }
  }
  const int terminal_top = TerminalRow(top);
  const int terminal_bottom = TerminalRow(bottom);
  if (region_top_ != terminal_top || region_bottom_ != terminal_bottom) {
    out += Expand(caps_.scroll_region, terminal_top, terminal_bottom);
    region_top_ = terminal_top;
    region_bottom_ = terminal_bottom;
    cursor_row_ = cursor_column_ = -1;  // csr homes the cursor
  }
  // Where the cursor is if it stands on the edge row already; else the row's start, where the
  // row that comes in is written from, so that no move follows the scroll.
  const int edge = lines > 0 ? terminal_bottom : terminal_top;
  const int column =
      cursor_row_ == edge && cursor_column_ >= 0 ? cursor_column_ : std::max(TerminalColumn(0), 0);
  MoveToTerminalCell(edge, column, out);
  const TerminalCell erased = ErasedCell();
  for (int k = 0; k < std::abs(lines); ++k) {
    out += lines > 0 ? caps_.scroll_forward : caps_.scroll_reverse;
  }
  if (lines > 0) {
    for (int row = top; row <= bottom; ++row) {
      for (int c = 0; c < Frame::kColumns; ++c) {
        shown_.cells[row * Frame::kColumns + c] =
            row + lines <= bottom ? shown_.at(row + lines, c) : erased;
      }
    }
  } else {
    for (int row = bottom; row >= top; --row) {
      for (int c = 0; c < Frame::kColumns; ++c) {
        shown_.cells[row * Frame::kColumns + c] =
            row + lines >= top ? shown_.at(row + lines, c) : erased;
      }
    }
  }
}

void ScreenWriter::ScrollIfWorthIt(const Frame& next, std::string& out) {
  if (caps_.scroll_region.empty() || caps_.scroll_forward.empty() || caps_.scroll_reverse.empty()) {
    return;
  }
  const auto row_equal = [&](int next_row, int shown_row) {
    for (int c = 0; c < Frame::kColumns; ++c) {
      if (!SameLook(next.at(next_row, c), shown_.at(shown_row, c))) {
        return false;
      }
    }
    return true;
  };
  const auto changed_cells = [&](int row) {
    int count = 0;
    for (int c = 0; c < Frame::kColumns; ++c) {
      count += SameLook(next.at(row, c), shown_.at(row, c)) ? 0 : 1;
    }
    return count;
  };
  const int first = viewport_.first_row;
  const int last = Frame::kRows - 1;
  int best_saving = kMinimumScrolledCells;
  int best_top = 0, best_bottom = 0, best_lines = 0;
  for (int lines = -(last - first); lines <= last - first; ++lines) {
    if (lines == 0) {
      continue;
    }
    // The longest band of rows whose new content is the old content `lines` rows further on.
    int start = -1;
    int saving = 0;
    for (int row = first; row <= last + 1; ++row) {
      const int from = row + lines;
      const bool moves = row <= last && from >= first && from <= last && row_equal(row, from);
      if (moves) {
        if (start < 0) {
          start = row;
          saving = 0;
        }
        saving += changed_cells(row);
        continue;
      }
      if (start >= 0 && saving > best_saving) {
        best_saving = saving;
        // The region spans the band and the rows it takes its content from.
        best_top = lines > 0 ? start : start + lines;
        best_bottom = lines > 0 ? row - 1 + lines : row - 1;
        best_lines = lines;
      }
      start = -1;
    }
  }
  if (best_lines != 0) {
    Scroll(best_top, best_bottom, best_lines, out);
  }
}

void ScreenWriter::DrawRow(const Frame& next, int row, std::string& out) {
  const int terminal_row = TerminalRow(row);
  // Where the row's last changed cell is, and from where on it is blank in one background: an
  // erase to the end of the line can do that part where the terminal erases in that colour and
  // the frame reaches the terminal's right edge.
  int last_changed = -1;
  for (int c = Frame::kColumns - 1; c >= 0 && last_changed < 0; --c) {
    if (!SameLook(shown_.at(row, c), next.at(row, c))) {
      last_changed = c;
    }
  }
  if (last_changed < 0) {
    return;
  }
  int blank_tail = Frame::kColumns;
  if (caps_.back_colour_erase && !caps_.clear_to_line_end.empty() &&
      TerminalColumn(Frame::kColumns) == viewport_.terminal_columns) {
    const TerminalCell& end = next.at(row, Frame::kColumns - 1);
    while (blank_tail > 0 && PlainBlank(next.at(row, blank_tail - 1)) &&
           next.at(row, blank_tail - 1).style.background == end.style.background) {
      --blank_tail;
    }
    // Worth it only where the erase replaces more bytes than it costs.
    if (last_changed < blank_tail ||
        last_changed - blank_tail + 1 <= static_cast<int>(caps_.clear_to_line_end.size())) {
      blank_tail = Frame::kColumns;
    }
  }
  const bool last_cell_row = terminal_row == viewport_.terminal_rows - 1;
  for (int c = 0; c < Frame::kColumns;) {
    const TerminalCell& cell = next.at(row, c);
    if (c == blank_tail) {
      MoveTo(next, row, c, out);
      SetPen(cell.style, out);
      out += caps_.clear_to_line_end;
      for (int k = c; k < Frame::kColumns; ++k) {
        shown_.cells[row * Frame::kColumns + k] = cell;
      }
      return;
    }
    if (SameLook(shown_.at(row, c), cell)) {
      ++c;
      continue;
    }
    // The run of changed cells just like this one (up to the blank tail).
    int count = 1;
    while (c + count < blank_tail && next.at(row, c + count) == cell &&
           !SameLook(shown_.at(row, c + count), cell)) {
      ++count;
    }
    const int terminal_column = TerminalColumn(c);
    const bool last_cell = last_cell_row && terminal_column + count == viewport_.terminal_columns;
    // A terminal that wraps at once after its last column would scroll the whole screen there.
    const bool scrolls = last_cell && caps_.auto_margins && !caps_.eat_newline_glitch;
    if (scrolls) {
      --count;
      if (count == 0) {
        if (caps_.exit_auto_margins.empty() || caps_.enter_auto_margins.empty()) {
          return;
        }
        MoveTo(next, row, c, out);
        SetPen(cell.style, out);
        out += caps_.exit_auto_margins;
        PutGlyph(EncodeGlyph(cell.glyph, glyphs_), 1, out);
        out += caps_.enter_auto_margins;
        shown_.cells[row * Frame::kColumns + c] = cell;
        return;
      }
    }
    MoveTo(next, row, c, out);
    SetPen(cell.style, out);
    PutGlyph(EncodeGlyph(cell.glyph, glyphs_), count, out);
    for (int k = c; k < c + count; ++k) {
      shown_.cells[row * Frame::kColumns + k] = cell;
    }
    c += count;
  }
}

void ScreenWriter::Draw(const Frame& next, const Viewport& viewport, int cursor_row,
                        int cursor_column, std::string& out) {
  if (!shown_known_ || viewport != viewport_) {
    ResetAttributes(out);
    viewport_ = viewport;
    out += caps_.clear_screen;
    cursor_row_ = cursor_column_ = 0;
    shown_.cells.fill(ErasedCell());
    shown_known_ = true;
  } else {
    ScrollIfWorthIt(next, out);
  }
  for (int row = viewport.first_row; row < Frame::kRows; ++row) {
    DrawRow(next, row, out);
  }
  const int row = std::clamp(cursor_row, viewport.first_row, Frame::kRows - 1);
  MoveTo(next, row, std::clamp(cursor_column, 0, Frame::kColumns - 1), out);
}

}  // namespace docshow::hosts
