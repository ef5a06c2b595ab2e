#include "hosts/terminal/terminal_display.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

// Last: curses defines macros (erase, move, refresh, OK) that would clash with names above.
#include <curses.h>

namespace docshow::hosts {
namespace {

// The user's locale, or C.UTF-8 where the user has set none at all (the C locale of an unset
// LANG), since the terminals that docshow runs in take UTF-8 nearly always. Returns whether the
// characters curses sends are UTF-8.
bool UseUnicodeLocale() {
  std::setlocale(LC_ALL, "");
  const std::string_view ctype = std::setlocale(LC_CTYPE, nullptr);
  if (ctype == "C" || ctype == "POSIX") {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

bool SameScreen(const platform::Screen& a, const platform::Screen& b) {
  return a.mode == b.mode && a.cursor_row == b.cursor_row && a.cursor_column == b.cursor_column &&
         a.cells == b.cells;
}

void AppendCapability(const char* name, std::string& bytes) {
  const char* value = tigetstr(name);
  if (value != nullptr && value != reinterpret_cast<const char*>(-1)) {
    bytes += value;
  }
}

}  // namespace

struct TerminalDisplay::Curses {
  SCREEN* screen = nullptr;
  FILE* output = nullptr;
  FILE* input = nullptr;
};

TerminalDisplay::TerminalDisplay(TerminalSession& session)
    : session_(session), curses_(std::make_unique<Curses>()) {
  const bool unicode = UseUnicodeLocale();
  glyphs_ = MakeGlyphTable(unicode);

  // Streams of their own, so that curses' buffering never mixes with the standard streams.
  curses_->output = fdopen(dup(session.output_fd()), "w");
  curses_->input = fdopen(dup(session.input_fd()), "r");
  if (curses_->output != nullptr && curses_->input != nullptr) {
    curses_->screen = newterm(nullptr, curses_->output, curses_->input);
  }
  if (curses_->screen == nullptr) {
    if (curses_->output != nullptr) {
      std::fclose(curses_->output);
    }
    if (curses_->input != nullptr) {
      std::fclose(curses_->input);
    }
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type \"") +
                             (term != nullptr ? term : "") + "\"");
  }
  set_term(curses_->screen);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Keys are read from the terminal as bytes, never through curses; keypad mode is set only so
  // that the terminal reports the keypad keys as keys of their own.
  keypad(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(1);

  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) {
      depth_ = ColourDepth::kSixteen;
    } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
      depth_ = ColourDepth::kEight;
    }
  }
  if (depth_ != ColourDepth::kNone) {
    // Backgrounds are the eight dark colours: bit 7 of an attribute is blink, not brightness.
    const int foregrounds = depth_ == ColourDepth::kSixteen ? 16 : 8;
    // Where every combination does not fit above pair 0, black on black takes pair 0, the
    // terminal's default colours; it is only ever used for bold (dark grey) text.
    pair_offset_ = COLOR_PAIRS > foregrounds * 8 ? 1 : 0;
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      for (int background = 0; background < 8; ++background) {
        const int pair = pair_offset_ + foreground * 8 + background;
        if (pair != 0) {
          init_pair(static_cast<short>(pair), static_cast<short>(foreground),
                    static_cast<short>(background));
        }
      }
    }
  }

  palette_ = MakePalette(depth_);

  std::string reset;
  AppendCapability("sgr0", reset);
  AppendCapability("cnorm", reset);
  AppendCapability("rmkx", reset);
  AppendCapability("rmcup", reset);
  std::string alternate;
  AppendCapability("smcup", alternate);
  has_alternate_screen_ = !alternate.empty();
  session_.SetEmergencyReset(reset);
}

TerminalDisplay::~TerminalDisplay() {
  Suspend();
  delscreen(curses_->screen);
  std::fclose(curses_->output);
  std::fclose(curses_->input);
  session_.SetEmergencyReset({});
  session_.RestoreSettings();
}

bool TerminalDisplay::TooSmall() const { return LINES < Frame::kRows || COLS < Frame::kColumns; }

void TerminalDisplay::ShowTooSmallMessage() {
  werase(stdscr);
  const std::string lines[] = {
      "The terminal is " + std::to_string(COLS) + "x" + std::to_string(LINES) + ";",
      "docshow needs 80x25.",
      "Please make it larger.",
  };
  int row = 0;
  for (const std::string& line : lines) {
    if (row < LINES) {
      mvwaddnstr(stdscr, row, 0, line.c_str(), std::min<int>(COLS, static_cast<int>(line.size())));
    }
    ++row;
  }
  wmove(stdscr, 0, 0);
  wrefresh(stdscr);
  message_shown_ = true;
  shown_.reset();
}

short TerminalDisplay::PairFor(const CellStyle& style) const {
  if (depth_ == ColourDepth::kNone) {
    return 0;
  }
  return static_cast<short>(pair_offset_ + style.foreground * 8 + style.background);
}

void TerminalDisplay::Draw(const CellRun& run) {
  attr_t attributes = A_NORMAL;
  if (run.style.bold) {
    attributes |= A_BOLD;
  }
  if (run.style.underline) {
    attributes |= A_UNDERLINE;
  }
  if (run.style.blink) {
    attributes |= A_BLINK;
  }
  if (run.style.reverse) {
    attributes |= A_REVERSE;
  }
  const short pair = PairFor(run.style);
  std::vector<cchar_t> cells(run.glyphs.size());
  for (size_t index = 0; index < cells.size(); ++index) {
    const wchar_t text[] = {static_cast<wchar_t>(run.glyphs[index]), L'\0'};
    setcchar(&cells[index], text, attributes, pair, nullptr);
  }
  // Unlike adding characters one by one, this neither moves the cursor nor wraps, so the last
  // cell of the last row is written like any other.
  mvwadd_wchnstr(stdscr, run.row, run.column, cells.data(), static_cast<int>(cells.size()));
}

void TerminalDisplay::Show(const platform::Screen& screen) {
  if (state_ != State::kShowing) {
    return;
  }
  if (TooSmall()) {
    if (!message_shown_) {
      ShowTooSmallMessage();
    }
    return;
  }
  if (message_shown_) {
    werase(stdscr);
    message_shown_ = false;
  }
  if (shown_ && last_screen_ && SameScreen(*last_screen_, screen)) {
    return;
  }
  last_screen_ = screen;
  const Frame next = BuildFrame(screen, glyphs_, palette_);
  const int cursor_row = std::clamp(screen.cursor_row, 0, Frame::kRows - 1);
  const int cursor_column = std::clamp(screen.cursor_column, 0, Frame::kColumns - 1);
  for (const CellRun& run : DiffFrames(shown_ ? &*shown_ : nullptr, next)) {
    Draw(run);
  }
  shown_ = next;
  wmove(stdscr, cursor_row, cursor_column);
  wrefresh(stdscr);
}

void TerminalDisplay::Suspend() {
  if (state_ == State::kShowing) {
    def_prog_mode();
    endwin();
  } else if (state_ == State::kKeysOnly) {
    reset_shell_mode();
  }
  session_.RestoreSettings();
  state_ = State::kSuspended;
}

void TerminalDisplay::ReadKeysOnly() {
  if (state_ == State::kSuspended) {
    reset_prog_mode();
    state_ = State::kKeysOnly;
  }
}

void TerminalDisplay::Resume() {
  if (state_ == State::kShowing) {
    return;
  }
  state_ = State::kShowing;
  winsize size{};
  if (ioctl(session_.output_fd(), TIOCGWINSZ, &size) == 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    Resized();
  } else {
    clearok(curscr, TRUE);
  }
  // The first refresh after endwin takes the terminal back: program mode, alternate screen, and
  // the window's content drawn afresh. Keypad mode is not part of it.
  wrefresh(stdscr);
  keypad(stdscr, TRUE);
}

void TerminalDisplay::Resized() {
  if (state_ != State::kShowing) {
    return;  // Resume asks for the size
  }
  winsize size{};
  if (ioctl(session_.output_fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  werase(stdscr);
  clearok(curscr, TRUE);
  shown_.reset();
  message_shown_ = false;
}

void TerminalDisplay::Continued() {
  if (state_ == State::kSuspended) {
    return;
  }
  reset_prog_mode();
  if (state_ == State::kShowing) {
    Resized();
  }
}

void TerminalDisplay::StopProcess() {
  const State before = state_;
  Suspend();
  session_.StopProcess();
  if (before == State::kShowing) {
    Resume();
  } else if (before == State::kKeysOnly) {
    ReadKeysOnly();
  }
}

void TerminalDisplay::Beep() {
  if (state_ == State::kShowing) {
    beep();
  } else {
    (void)!write(session_.output_fd(), "\a", 1);
  }
}

}  // namespace docshow::hosts
