// The emulated screen on the real terminal, drawn with curses.
//
// The display is the one place that puts the terminal into raw mode (curses' program mode) and
// takes it out again; the TerminalSession behind it puts the saved settings back whatever happens.
#pragma once

#include <memory>
#include <optional>

#include "hosts/pc_display/cell_style.h"
#include "hosts/terminal/frame.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/machine.h"

namespace docshow::hosts {

class TerminalDisplay {
 public:
  // Takes over the session's terminal: alternate screen, raw mode without echo, the keypad in
  // application mode, colour pairs for the PC's colours. Throws std::runtime_error for a terminal
  // type curses does not know.
  explicit TerminalDisplay(TerminalSession& session);
  // Gives the terminal back as it was.
  ~TerminalDisplay();
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  ColourDepth depth() const { return depth_; }
  const GlyphTable& glyphs() const { return glyphs_; }

  // Shows `screen`: only the cells that changed since the last call, then the cursor where the
  // BIOS has it. While the terminal is smaller than 80x25 it shows a message instead.
  void Show(const platform::Screen& screen);

  // Gives the terminal back as it was before the display took it, for a command or a stop.
  void Suspend();
  // Raw mode again for reading keys, without taking the screen back: what the terminal shows
  // (a command's output) stays in view.
  void ReadKeysOnly();
  // Takes the terminal again and draws everything afresh at the next Show.
  void Resume();
  bool suspended() const { return state_ != State::kShowing; }

  // After SIGWINCH: takes the terminal's new size and draws everything afresh at the next Show.
  void Resized();
  // After SIGCONT: the terminal may have been used meanwhile; raw mode again and a full redraw.
  void Continued();
  // For SIGTSTP: gives the terminal back, stops the process, and once it is continued takes the
  // terminal again as it had it.
  void StopProcess();

  void Beep();

  // Whether the terminal keeps the shell's screen apart from the display's (an alternate
  // screen); without one, what the display drew stays where the shell's prompt comes next.
  bool has_alternate_screen() const { return has_alternate_screen_; }

 private:
  enum class State { kShowing, kKeysOnly, kSuspended };
  struct Curses;

  bool TooSmall() const;
  void ShowTooSmallMessage();
  void Draw(const CellRun& run);
  short PairFor(const CellStyle& style) const;

  TerminalSession& session_;
  std::unique_ptr<Curses> curses_;
  State state_ = State::kShowing;
  ColourDepth depth_ = ColourDepth::kNone;
  int pair_offset_ = 0;  // 1 when the pairs fit above pair 0, which curses keeps for itself
  GlyphTable glyphs_{};
  Palette palette_{};
  // The emulated screen at the last Show, so that an unchanged one costs a comparison only.
  std::optional<platform::Screen> last_screen_;
  std::optional<Frame> shown_;  // what the curses window holds; none after a message or a clear
  bool message_shown_ = false;
  bool has_alternate_screen_ = false;
};

}  // namespace docshow::hosts
