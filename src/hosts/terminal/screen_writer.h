// The bytes that bring a terminal from what it shows to a new frame, written from the terminal's
// own description, as few as its capabilities allow: rows that moved are scrolled by the terminal,
// each changed cell is sent once, the cursor takes the cheapest way to the next one, attributes
// change only where they differ, and where the terminal erases in the current colour (bce) blank
// tails and runs are erased and repeated characters repeated (el, ech, rep).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "hosts/terminal/frame.h"
#include "hosts/terminal/glyphs.h"
#include "hosts/terminal/terminal_capabilities.h"

namespace docshow::hosts {

// Where the frame stands on the terminal: frame row `first_row` on terminal row `top`, and the
// rows below it, down to the frame's last; frame column 0 on terminal column `left`. The rest of
// the terminal is the surround, left in the terminal's default colours.
struct Viewport {
  int terminal_rows = Frame::kRows;
  int terminal_columns = Frame::kColumns;
  int top = 0;
  int left = 0;
  int first_row = 0;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

class ScreenWriter {
 public:
  // `caps` and `glyphs` must outlive the writer.
  ScreenWriter(const TerminalCapabilities& caps, const GlyphSet& glyphs);

  // Appends to `out` what turns the terminal into `next` shown in `viewport`, and then places the
  // cursor on frame cell (cursor_row, cursor_column) (a row above the viewport goes to its top).
  // After Forget, or with another viewport than the last call's, the terminal is cleared first.
  void Draw(const Frame& next, const Viewport& viewport, int cursor_row, int cursor_column,
            std::string& out);

  // The terminal's content, cursor and attributes are unknown (a resize, another program on the
  // terminal, a request to repaint): the next Draw starts from a cleared terminal.
  void Forget();

  // Appends what gives the terminal its default attributes, character set and scroll region back.
  void ResetAttributes(std::string& out);

  // Something else has moved the cursor (rows written outside the frame): the next Draw places
  // it afresh.
  void ForgetCursor() { cursor_row_ = cursor_column_ = -1; }

 private:
  // The terminal's current attributes as far as the writer knows them.
  struct Pen {
    bool known = false;
    bool default_colours = true;  // after sgr0: no colour set, no attribute on
    CellStyle style;
  };

  int TerminalRow(int frame_row) const { return viewport_.top + frame_row - viewport_.first_row; }
  int TerminalColumn(int frame_column) const { return viewport_.left + frame_column; }
  // A cell as an erase leaves it: a blank in the pen's background where the terminal has bce,
  // else in the terminal's default colours (which no frame cell has).
  TerminalCell ErasedCell() const;

  void ScrollIfWorthIt(const Frame& next, std::string& out);
  void Scroll(int top, int bottom, int lines, std::string& out);
  void DrawRow(const Frame& next, int row, std::string& out);
  // Moves the cursor to frame cell (row, column), by the cheapest of what the terminal has:
  // nothing, writing over the cells in between again, cuf, CR LF, cup.
  void MoveTo(const Frame& next, int row, int column, std::string& out);
  void MoveToTerminalCell(int row, int column, std::string& out);
  void SetPen(const CellStyle& style, std::string& out);
  // setaf or setab of `colour` (a PC colour), or its direct-colour SGR.
  std::string ColourCode(bool foreground, uint8_t colour);
  void SetLineDrawing(bool on, std::string& out);
  void PutGlyph(const EncodedGlyph& glyph, int count, std::string& out);
  void Advance(int cells);

  const TerminalCapabilities& caps_;
  const GlyphSet& glyphs_;
  ColourDepth depth_;
  bool reset_ends_line_drawing_;  // sgr0 also leaves the line-drawing set
  std::string repeat_tail_;       // rep without the character it starts with: repeats the last
  Frame shown_{};                 // what the terminal shows, as far as known
  bool shown_known_ = false;
  Viewport viewport_;
  int cursor_row_ = -1;  // terminal cell of the cursor; -1 where unknown
  int cursor_column_ = -1;
  int region_top_ = -1;  // the scroll region set on the terminal; -1: the whole screen
  int region_bottom_ = -1;
  Pen pen_;
  std::optional<bool> line_drawing_;  // nullopt: unknown
  // setaf and setab of the sixteen PC colours, expanded when first used: the terminfo
  // interpreter is the costliest part of a colour change.
  std::array<std::string, 32> colour_codes_;
};

// Whether two cells look the same: the same glyph in the same style, or blanks in the same
// background where nothing else of the style shows.
bool SameLook(const TerminalCell& a, const TerminalCell& b);

}  // namespace docshow::hosts
