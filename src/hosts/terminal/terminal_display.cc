/*
 * Turns the emulated PC screen into bytes for a real terminal and moves that terminal between
 * shown, keys-only and given-back states. Show picks a viewport from the last known size, builds a
 * frame, and lets the writer send it; a terminal that is too small gets a message instead.
 * Resizing, repainting and resuming only mark the drawing as stale, and the next Show does the
 * work. Each time the terminal is taken or its title is saved or restored, the session's emergency
 * reset is renewed, so that an abrupt end can undo the same modes.
 */
#include "hosts/terminal/terminal_display.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "hosts/terminal/note_rows.h"

namespace docshow::hosts {
namespace {

// xterm's title stack: saves and restores the window and icon titles.
constexpr std::string_view kSaveTitle = "\x1b[22;0t";
constexpr std::string_view kRestoreTitle = "\x1b[23;0t";

// The user's locale, or C.UTF-8 where the user has set none at all (the C locale of an unset
// LANG), since the terminals that docshow runs in take UTF-8 nearly always. A locale the user
// chose is kept, whatever its character set. Returns whether it is UTF-8.
bool TakeLocale() {
  // The character set is all the display takes from the locale; loading the other categories
  // would cost start-up time for nothing.
  const std::string_view ctype = std::setlocale(LC_CTYPE, "");
  if (ctype == "C" || ctype == "POSIX") {
    // Where C.UTF-8 is not installed this call fails and leaves the locale as it was, so the
    // result below is read from the locale in force, not assumed.
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

// The cursor counts as well as the cells: a cursor that moves over unchanged text still needs a
// Show.
bool SameScreen(const platform::Screen& a, const platform::Screen& b) {
  return a.mode == b.mode && a.cursor_row == b.cursor_row && a.cursor_column == b.cursor_column &&
         a.cells == b.cells;
}

TerminalCapabilities LoadOrThrow(int fd) {
  Result<TerminalCapabilities> caps = LoadTerminalCapabilities(fd);
  // An exception, since the caller is a constructor's initialiser list, which has no other way to
  // report failure.
  if (!caps) {
    throw std::runtime_error(caps.error().message);
  }
  return *std::move(caps);
}

}  // namespace

std::optional<Viewport> ViewportFor(int rows, int columns, bool at_top) {
  if (columns < Frame::kColumns || rows < Frame::kRows - 1) {
    return std::nullopt;
  }
  Viewport viewport;
  viewport.terminal_rows = rows;
  viewport.terminal_columns = columns;
  // On 100 columns and 30 rows, left is (100 - 80) / 2 = 10 and top is (30 - 25) / 2 = 2; the odd
  // row left over falls below the screen.
  viewport.left = (columns - Frame::kColumns) / 2;
  if (rows == Frame::kRows - 1) {
    viewport.first_row = 1;  // the title bar goes to the window title
  } else {
    viewport.top = at_top ? 0 : (rows - Frame::kRows) / 2;
  }
  return viewport;
}

std::vector<std::string> TooSmallMessage(int rows, int columns) {
  const std::string text = "This terminal is " + std::to_string(columns) + "x" +
                           std::to_string(rows) + ". docshow needs 80x24 or more: make it " +
                           "larger, or press Esc to quit.";
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  // At least 1, so that the width stays positive when converted to an unsigned type.
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  while (words >> word) {
    // The 1 is the joining space. At 20 columns "This terminal is" (16) cannot take "20x10." (16 +
    // 1 + 6 = 23), which starts a new line. A word wider than the terminal gets a line of its own,
    // and ShowMessage cuts it.
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += ' ' + word;
    } else {
      lines.push_back(word);
    }
  }
  return lines;
}

// Members are initialised in the order the header declares them, and that order matters: caps_
// supplies the glyph set and the palette, and the glyph set supplies the glyph table and the
// writer.
TerminalDisplay::TerminalDisplay(TerminalSession& session)
    : session_(session),
      caps_(LoadOrThrow(session.output_fd())),
      glyph_set_{TakeLocale(), caps_.line_drawing_chars},
      glyphs_(MakeGlyphTable(glyph_set_)),
      palette_(MakePalette(caps_.depth())),
      writer_(caps_, glyph_set_) {
  if (tcgetattr(session_.input_fd(), &raw_) != 0) {
    throw std::runtime_error("cannot read the terminal's settings");
  }
  cfmakeraw(&raw_);
  // Reads return as soon as one byte is there.
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  EnterRawMode();
  TakeScreen();
}

TerminalDisplay::~TerminalDisplay() {
  Suspend();
  session_.SetEmergencyReset({});
  session_.RestoreSettings();
}

// TCSADRAIN lets pending output go out first and, unlike TCSAFLUSH, keeps keys that were typed
// ahead.
void TerminalDisplay::EnterRawMode() const { tcsetattr(session_.input_fd(), TCSADRAIN, &raw_); }

void TerminalDisplay::TakeScreen() {
  Write(caps_.enter_screen + caps_.keypad_on + caps_.enable_line_drawing + caps_.cursor_normal);
  // Before LeaveBytes below, which builds the scroll region from rows_.
  ReadSize();
  writer_.Forget();
  drawn_ = false;
  message_shown_ = false;
  session_.SetEmergencyReset(LeaveBytes());
}

std::string TerminalDisplay::LeaveBytes() const {
  // The whole screen as the scroll region again, whatever the writer left set.
  std::string bytes = caps_.exit_line_drawing + caps_.exit_attributes + caps_.original_pair +
                      Expand(caps_.scroll_region, 0, std::max(rows_, 1) - 1) + caps_.cursor_normal +
                      caps_.keypad_off + caps_.exit_screen;
  if (title_saved_) {
    bytes += kRestoreTitle;
  }
  return bytes;
}

void TerminalDisplay::Write(const std::string& bytes) const { session_.Write(bytes); }

void TerminalDisplay::ReadSize() {
  winsize size{};
  // A terminal may report success with a size of 0x0. Then terminfo's size is used, and failing
  // that the previous one, which starts as 80x25.
  if (ioctl(session_.output_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else if (caps_.lines > 0 && caps_.columns > 0) {
    rows_ = caps_.lines;
    columns_ = caps_.columns;
  }
}

void TerminalDisplay::ShowMessage() {
  std::string out;
  EndTitle(out);
  writer_.ResetAttributes(out);
  out += caps_.clear_screen;
  const std::vector<std::string> lines = TooSmallMessage(rows_, columns_);
  for (size_t row = 0; row < lines.size() && static_cast<int>(row) < rows_; ++row) {
    out += Expand(caps_.cursor_address, static_cast<int>(row), 0);
    out += lines[row].substr(0, static_cast<size_t>(columns_));
  }
  Write(out);
  writer_.Forget();
  message_shown_ = true;
  drawn_ = false;
}

void TerminalDisplay::ShowTitle(const platform::Screen& screen, std::string& out) {
  const bool can = (!caps_.to_title.empty() && !caps_.from_title.empty()) || caps_.xterm_title;
  if (!can) {
    return;
  }
  std::string bytes;
  for (int column = 0; column < Frame::kColumns; ++column) {
    bytes += static_cast<char>(screen.at(0, column).character);
  }
  std::string title = EncodeText(bytes, glyphs_, glyph_set_);
  // For a blank title bar both searches return npos: the first erase empties the string, and npos
  // + 1 wraps to 0, which makes the second harmless.
  title.erase(0, title.find_first_not_of(' '));
  title.erase(title.find_last_not_of(' ') + 1);
  if (!notes_title_.empty()) {
    title += (title.empty() ? "" : " - ") + notes_title_;
  }
  // An unset title_ equals no string, so resetting it makes the next title go out even if the text
  // is the same.
  if (title_ == title) {
    return;
  }
  // Saved once, before the first title of ours; saving again would stack our own title over the
  // user's.
  if (!title_saved_) {
    out += kSaveTitle;
    title_saved_ = true;
    session_.SetEmergencyReset(LeaveBytes());
  }
  if (!caps_.to_title.empty() && !caps_.from_title.empty()) {
    out += caps_.to_title + title + caps_.from_title;
  } else {
    out += "\x1b]2;" + title + "\a";
  }
  title_ = title;
}

void TerminalDisplay::EndTitle(std::string& out) {
  if (title_saved_) {
    out += kRestoreTitle;
    title_saved_ = false;
    session_.SetEmergencyReset(LeaveBytes());
  }
  title_.reset();
}

void TerminalDisplay::Show(const platform::Screen& screen) {
  // last_screen_ is left alone here too, so it holds only screens that were meant for the
  // terminal.
  if (state_ != State::kShowing) {
    return;
  }
  const std::optional<Viewport> viewport = ViewportFor(rows_, columns_, notes_below_);
  if (!viewport) {
    if (!message_shown_) {
      ShowMessage();
    }
    return;
  }
  if (drawn_ && !notes_changed_ && last_screen_ && SameScreen(*last_screen_, screen)) {
    return;
  }
  last_screen_ = screen;
  std::string out;
  if (viewport->first_row > 0 || !notes_title_.empty()) {
    ShowTitle(screen, out);
  } else {
    EndTitle(out);
  }
  const Frame frame = BuildFrame(screen, glyphs_, palette_);
  writer_.Draw(frame, *viewport, screen.cursor_row, screen.cursor_column, out);
  // A drawing from a cleared terminal has cleared the notes too.
  if (!drawn_ || notes_changed_) {
    DrawNotes(*viewport, out);
    // DrawNotes has moved the cursor, so the same frame is drawn again to put it back where the
    // program has it.
    writer_.Draw(frame, *viewport, screen.cursor_row, screen.cursor_column, out);
    notes_changed_ = false;
  }
  Write(out);
  drawn_ = true;
  message_shown_ = false;
}

void TerminalDisplay::SetNotes(std::vector<std::string> lines, std::string title) {
  // The first call counts as a change even with nothing to list, because it moves the screen from
  // the middle to the top.
  if (!notes_below_ || lines != notes_ || title != notes_title_) {
    notes_changed_ = true;
  }
  notes_below_ = true;
  notes_ = std::move(lines);
  notes_title_ = std::move(title);
}

void TerminalDisplay::DrawNotes(const Viewport& viewport, std::string& out) {
  // On 40 rows with the screen at the top, first is 0 + 25 - 0 = 25 and 15 rows remain. On 24
  // rows, first_row is 1, so first is 24 and none remain.
  const int first = viewport.top + Frame::kRows - viewport.first_row;
  const int count = rows_ - first;
  if (count <= 0) {
    return;
  }
  // Short of the last column: a character there may scroll a terminal that wraps at its margin.
  const int width = viewport.terminal_columns - 1;
  const std::vector<std::string> rows = NoteRows(notes_, count, width);
  writer_.ResetAttributes(out);
  // Goes over every remaining row, not just those with a note, so that old notes are wiped when
  // the list shrinks.
  for (int k = 0; k < count; ++k) {
    out += Expand(caps_.cursor_address, first + k, 0);
    const std::string text = k < static_cast<int>(rows.size()) ? rows[k] : "";
    out += EncodeText(text, glyphs_, glyph_set_);
    if (!caps_.clear_to_line_end.empty()) {
      out += caps_.clear_to_line_end;
    } else {
      out.append(static_cast<size_t>(width) - text.size(), ' ');
    }
  }
  writer_.ForgetCursor();
}

void TerminalDisplay::Repaint() {
  writer_.Forget();
  drawn_ = false;
  message_shown_ = false;
  title_.reset();
}

void TerminalDisplay::Suspend() {
  if (state_ == State::kShowing) {
    std::string out;
    writer_.ResetAttributes(out);
    // Must come before title_saved_ is cleared, or the user's title would not be restored. From
    // the other states the screen has already been left, and only the settings are put back.
    out += LeaveBytes();
    Write(out);
    title_saved_ = false;
    title_.reset();
  }
  session_.SetEmergencyReset({});
  session_.RestoreSettings();
  state_ = State::kSuspended;
}

void TerminalDisplay::ReadKeysOnly() {
  // Show keeps ignoring calls in kKeysOnly, so the emulated screen cannot overwrite the command's
  // output.
  if (state_ == State::kSuspended) {
    EnterRawMode();
    state_ = State::kKeysOnly;
  }
}

void TerminalDisplay::Resume() {
  if (state_ == State::kShowing) {
    return;
  }
  state_ = State::kShowing;
  EnterRawMode();
  TakeScreen();
}

void TerminalDisplay::Resized() {
  if (state_ != State::kShowing) {
    return;  // Resume asks for the size
  }
  ReadSize();
  Repaint();
}

void TerminalDisplay::Continued() {
  // While suspended the terminal may belong to a command, which needs the saved settings and not
  // raw mode.
  if (state_ == State::kSuspended) {
    return;
  }
  EnterRawMode();
  if (state_ == State::kShowing) {
    TakeScreen();
    title_.reset();
  }
}

void TerminalDisplay::StopProcess() {
  // Taken first because Suspend overwrites state_. A display that was already suspended stays so
  // after the stop.
  const State before = state_;
  Suspend();
  session_.StopProcess();
  if (before == State::kShowing) {
    Resume();
  } else if (before == State::kKeysOnly) {
    ReadKeysOnly();
  }
}

void TerminalDisplay::Beep() { Write(caps_.bell.empty() ? std::string("\a") : caps_.bell); }

}  // namespace docshow::hosts
