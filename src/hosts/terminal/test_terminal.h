// For tests of the terminal output: a small model of an xterm-like terminal that takes the bytes
// docshow writes and keeps the cells they leave, and the capabilities of such a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_capabilities.h"
#include "platform/text_screen.h"

namespace docshow::hosts::testing {

// An emulated screen of blanks in `attribute`.
inline platform::Screen BlankScreen(uint8_t attribute) {
  platform::Screen screen;
  screen.cells.fill(platform::Cell{' ', attribute});
  return screen;
}

// Writes `text` into `screen` from (row, column), each character in `attribute`.
inline void Put(platform::Screen& screen, int row, int column, std::string_view text,
                uint8_t attribute) {
  for (char c : text) {
    // Cells lie row after row, so text longer than the rest of its row runs on into the next one.
    // Nothing is clipped: the caller keeps the text within the screen.
    screen.cells[row * platform::Screen::kColumns + column++] =
        platform::Cell{static_cast<uint8_t>(c), attribute};
  }
}

// Capabilities as xterm-256color describes them (with `bce` as given), without the terminfo
// database.
inline TerminalCapabilities XtermCapabilities(bool bce = false) {
  TerminalCapabilities caps;
  caps.name = "xterm-256color";
  caps.colours = 256;
  caps.back_colour_erase = bce;
  caps.auto_margins = true;
  caps.eat_newline_glitch = true;
  caps.xterm_title = true;
  // The %i makes both parameters one-based: row 0, column 0 becomes ESC[1;1H, which Csi turns back
  // into zero-based positions.
  caps.cursor_address = "\x1b[%i%p1%d;%p2%dH";
  // Colour 3 gives ESC[33m, colour 12 gives ESC[94m (12 - 8 = 4 after the 9) and colour 200 gives
  // ESC[38;5;200m. Sgr maps each back to the same number.
  caps.set_foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.set_background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.exit_attributes = "\x1b(B\x1b[m";
  caps.original_pair = "\x1b[39;49m";
  caps.bold = "\x1b[1m";
  caps.underline = "\x1b[4m";
  caps.blink = "\x1b[5m";
  caps.reverse = "\x1b[7m";
  caps.enter_line_drawing = "\x1b(0";
  caps.exit_line_drawing = "\x1b(B";
  caps.line_drawing_chars = "`afgijklmnopqrstuvwxyz{|}~";
  caps.clear_screen = "\x1b[H\x1b[2J";
  caps.clear_to_line_end = "\x1b[K";
  caps.scroll_region = "\x1b[%i%p1%d;%p2%dr";
  caps.scroll_forward = "\n";
  caps.scroll_reverse = "\x1bM";
  if (bce) {
    caps.erase_chars = "\x1b[%p1%dX";
    // The character is sent once and then repeated one time fewer than asked: five of x become x
    // and ESC[4b. A count of one gives ESC[0b, which Csi takes as no repeat.
    caps.repeat_char = "%p1%c\x1b[%p2%{1}%-%db";
  }
  caps.bell = "\a";
  caps.carriage_return = "\r";
  caps.cursor_down = "\n";
  caps.cursor_right = "\x1b[%p1%dC";
  return caps;
}

// The cells an xterm-like terminal shows after the bytes it was given. Colours are kept as the
// numbers of SGR 30-37, 90-97, 38;5 (0-255) or 38;2 (0x1000000 + RGB), -1 for the default.
class TestTerminal {
 public:
  struct Cell {
    std::string text = " ";  // the bytes of the character; line drawing as "acs:" and its letter
    int foreground = -1;
    int background = -1;
    bool bold = false, underline = false, blink = false, reverse = false;
    friend bool operator==(const Cell&, const Cell&) = default;
  };

  // With `bce` erased cells take the current background colour, else the default one.
  TestTerminal(int rows, int columns, bool bce = false)
      : rows_(rows), columns_(columns), bce_(bce), cells_(static_cast<size_t>(rows * columns)) {
    // The scroll region starts as the whole screen, until an r sequence narrows it.
    bottom_ = rows - 1;
  }

  const Cell& at(int row, int column) const { return cells_[row * columns_ + column]; }
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  const std::string& title() const { return title_; }
  // Sequences the model does not know, for the test to show.
  const std::string& unknown() const { return unknown_; }

  // Each pass takes one control byte, one escape sequence or one character. Nothing of a
  // half-received sequence is kept for the next call, so `bytes` must end where a sequence ends.
  void Feed(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const char c = bytes[i];
      if (c == '\x1b') {
        i = Escape(bytes, i + 1);
      } else if (c == '\n') {
        LineFeed();
        ++i;
      } else if (c == '\r') {
        column_ = 0;
        pending_wrap_ = false;
        ++i;
      } else if (c == '\a') {
        ++i;
      } else {
        // One character: an ASCII byte or a whole UTF-8 (or one-byte) sequence.
        size_t size = 1;
        const auto lead = static_cast<unsigned char>(c);
        // The lead byte alone gives the length: 0xE2 starts a character of three bytes, which must
        // fill one cell and not three. With utf8_ off each byte is a character of its own.
        if (utf8_ && lead >= 0xC0) {
          size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        }
        Print(std::string(bytes.substr(i, size)));
        i += size;
      }
    }
  }

  bool utf8_ = true;

 private:
  // Takes the index just after the ESC byte and returns the index of the first byte after the
  // sequence, where Feed goes on.
  size_t Escape(std::string_view bytes, size_t i) {
    if (i >= bytes.size()) {
      return i;
    }
    const char kind = bytes[i];
    if (kind == '(') {
      // Only 0 selects line drawing; another set, such as the B in exit_attributes, ends it.
      // Resetting the attributes therefore also leaves line drawing.
      line_drawing_ = i + 1 < bytes.size() && bytes[i + 1] == '0';
      return i + 2;
    }
    if (kind == 'M') {
      ReverseIndex();
      return i + 1;
    }
    if (kind == ']') {
      const size_t end = bytes.find('\a', i);
      const std::string_view body = bytes.substr(i + 1, end - i - 1);
      // The title is what follows the first semicolon: 2;Notes gives Notes. Without a semicolon
      // find returns npos, npos + 1 wraps to 0, and the whole body is the title.
      title_ = std::string(body.substr(body.find(';') + 1));
      return end + 1;
    }
    if (kind != '[') {
      unknown_ += "ESC " + std::string(1, kind) + ";";
      return i + 1;
    }
    size_t end = i + 1;
    // Digits, semicolons and the question mark of private modes all lie below 0x40, so the first
    // byte from 0x40 to 0x7E ends the sequence and names its function.
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
      ++end;
    }
    const std::string params(bytes.substr(i + 1, end - i - 1));
    Csi(params, bytes[end]);
    return end + 1;
  }

  // An omitted number becomes -1, so that callers can tell it from a 0 and choose their own
  // default: 5;;7 gives 5, -1, 7. Empty parameters give a single -1, so the result has at least
  // one element. Other characters, such as a leading question mark, are skipped.
  static std::vector<int> Numbers(const std::string& params) {
    std::vector<int> numbers;
    int value = -1;
    for (const char c : params) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';') {
        numbers.push_back(value);
        value = -1;
      }
    }
    numbers.push_back(value);
    return numbers;
  }

  void Csi(const std::string& params, char final_byte) {
    const std::vector<int> n = Numbers(params);
    // An omitted count or position means 1, but an explicit 0 stays 0, which lets ESC[0b repeat
    // nothing.
    const int first = n[0] < 0 ? 1 : n[0];
    // A cursor move after a full row cancels the wrap; otherwise the next character would land on
    // the line below the place just addressed.
    pending_wrap_ = false;
    switch (final_byte) {
      case 'H':
        row_ = std::min(first, rows_) - 1;
        column_ = std::min(n.size() > 1 && n[1] > 0 ? n[1] : 1, columns_) - 1;
        return;
      case 'J':
        // The parameter is not looked at: the whole screen is blanked and the cursor stays, which
        // is why clear_screen homes the cursor first.
        for (Cell& cell : cells_) {
          cell = Blank();
        }
        return;
      case 'K':
        for (int c = column_; c < columns_; ++c) {
          cells_[row_ * columns_ + c] = Blank();
        }
        return;
      case 'C':
        column_ = std::min(column_ + first, columns_ - 1);
        return;
      case 'X':
        for (int c = column_; c < std::min(columns_, column_ + first); ++c) {
          cells_[row_ * columns_ + c] = Blank();
        }
        return;
      case 'b':
        for (int k = 0; k < first; ++k) {
          Print(last_printed_);
        }
        return;
      case 'r':
        // The region is kept zero-based with both ends included: ESC[2;24r gives rows 1 to 23.
        // Without parameters it is the whole screen again. The cursor goes to the top left corner
        // of the screen, not of the region.
        top_ = first - 1;
        bottom_ = (n.size() > 1 && n[1] > 0 ? n[1] : rows_) - 1;
        row_ = column_ = 0;
        return;
      case 'S':
        for (int k = 0; k < first; ++k) {
          ScrollUp();
        }
        return;
      case 'T':
        for (int k = 0; k < first; ++k) {
          ScrollDown();
        }
        return;
      case 'm':
        Sgr(n);
        return;
      // Modes and window operations leave no trace in the cells, so they are accepted without
      // being noted as unknown.
      case 't':
      case 'h':
      case 'l':
        return;
      default:
        unknown_ += "CSI " + params + final_byte + ";";
    }
  }

  void Sgr(const std::vector<int>& n) {
    for (size_t k = 0; k < n.size(); ++k) {
      // An omitted code counts as 0, so ESC[m resets the pen.
      const int code = n[k] < 0 ? 0 : n[k];
      if (code == 0) {
        pen_ = Cell{};
      } else if (code == 1) {
        pen_.bold = true;
      } else if (code == 4) {
        pen_.underline = true;
      } else if (code == 5) {
        pen_.blink = true;
      } else if (code == 7) {
        pen_.reverse = true;
      } else if (code >= 30 && code <= 37) {
        pen_.foreground = code - 30;
      } else if (code >= 90 && code <= 97) {
        pen_.foreground = code - 90 + 8;
      } else if (code >= 40 && code <= 47) {
        pen_.background = code - 40;
      } else if (code >= 100 && code <= 107) {
        pen_.background = code - 100 + 8;
      } else if (code == 39) {
        pen_.foreground = -1;
      } else if (code == 49) {
        pen_.background = -1;
      } else if ((code == 38 || code == 48) && k + 1 < n.size()) {
        int& target = code == 38 ? pen_.foreground : pen_.background;
        // The numbers after 38 or 48 are skipped once used; else the 1 in 38;5;1 would be read
        // again as bold.
        if (n[k + 1] == 5 && k + 2 < n.size()) {
          target = n[k + 2];
          k += 2;
        } else if (n[k + 1] == 2 && k + 4 < n.size()) {
          // The offset keeps direct colours apart from the palette: 38;2;0;0;0 is 0x1000000, not
          // colour 0, and 38;2;1;2;3 is 0x1010203.
          target = 0x1000000 + (n[k + 2] << 16) + (n[k + 3] << 8) + n[k + 4];
          k += 4;
        }
      }
    }
  }

  Cell Blank() const {
    Cell cell;
    cell.background = bce_ ? pen_.background : -1;
    return cell;
  }

  // The wrap is delayed: a character in the last column leaves the cursor there, and only the next
  // character moves to a new line. The bottom right cell can thus be filled without scrolling.
  void Print(const std::string& text) {
    if (pending_wrap_) {
      column_ = 0;
      LineFeed();
      pending_wrap_ = false;
    }
    Cell cell = pen_;
    cell.text = line_drawing_ && text.size() == 1 ? "acs:" + text : text;
    cells_[row_ * columns_ + column_] = cell;
    // Kept without the acs: prefix, because a repeat goes through Print again, which adds the
    // prefix itself.
    last_printed_ = text;
    if (column_ + 1 >= columns_) {
      pending_wrap_ = true;
    } else {
      ++column_;
    }
  }

  void LineFeed() {
    // Only the last row of the region scrolls. Below the region the cursor moves down until the
    // last row of the screen and then stays; the column is kept in each case.
    if (row_ == bottom_) {
      ScrollUp();
    } else if (row_ + 1 < rows_) {
      ++row_;
    }
  }
  void ReverseIndex() {
    if (row_ == top_) {
      ScrollDown();
    } else if (row_ > 0) {
      --row_;
    }
  }
  void ScrollUp() {
    // Rows are copied from the top down, so each is read before it is overwritten. ScrollDown must
    // go the other way for the same reason.
    for (int r = top_; r < bottom_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        cells_[r * columns_ + c] = cells_[(r + 1) * columns_ + c];
      }
    }
    for (int c = 0; c < columns_; ++c) {
      cells_[bottom_ * columns_ + c] = Blank();
    }
  }
  void ScrollDown() {
    for (int r = bottom_; r > top_; --r) {
      for (int c = 0; c < columns_; ++c) {
        cells_[r * columns_ + c] = cells_[(r - 1) * columns_ + c];
      }
    }
    for (int c = 0; c < columns_; ++c) {
      cells_[top_ * columns_ + c] = Blank();
    }
  }

  int rows_, columns_;
  bool bce_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  int top_ = 0, bottom_ = 0;
  bool pending_wrap_ = false;
  bool line_drawing_ = false;
  // The colours and attributes for the characters to come; each printed cell starts as a copy of
  // it.
  Cell pen_;
  std::string last_printed_ = " ";
  std::string title_;
  std::string unknown_;
};

}  // namespace docshow::hosts::testing
