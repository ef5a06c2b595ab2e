// The bytes that bring a terminal from what it shows to a new frame, written from the terminal's
// own description: only the cells that changed, each placed and styled only when the terminal
// does not already stand there in that style.
#pragma once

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

  // Appends what gives the terminal its default attributes and character set back.
  void ResetAttributes(std::string& out);

 private:
  // The terminal's current attributes as far as the writer knows them.
  struct Pen {
    bool known = false;
    bool default_colours = true;  // after sgr0: no colour set, no attribute on
    CellStyle style;
  };

  void MoveTo(int row, int column, std::string& out);
  void SetPen(const CellStyle& style, std::string& out);
  void SetColour(bool foreground, uint8_t colour, std::string& out) const;
  void SetLineDrawing(bool on, std::string& out);
  void PutCell(int row, int column, const TerminalCell& cell, std::string& out);

  const TerminalCapabilities& caps_;
  const GlyphSet& glyphs_;
  ColourDepth depth_;
  bool reset_ends_line_drawing_;  // sgr0 also leaves the line-drawing set
  std::optional<Frame> shown_;
  Viewport viewport_;
  int cursor_row_ = -1;  // terminal cell of the cursor; -1 where unknown
  int cursor_column_ = -1;
  Pen pen_;
  std::optional<bool> line_drawing_;  // nullopt: unknown
};

}  // namespace docshow::hosts
