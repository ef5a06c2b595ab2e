// The emulated screen on the real terminal, written with the terminal's own terminfo description.
//
// The display is the one place that puts the terminal into raw mode and takes it out again; the
// TerminalSession behind it puts the saved settings back whatever happens.
//
// Where the terminal is larger than 80x25 the screen stands in its middle, the surround in the
// terminal's default colours. A terminal of exactly 24 rows shows rows 1-24 (the text and the
// status line, where every prompt is) and the title bar's text as the window title, which is
// given back when docshow leaves. A smaller one shows a message that says so.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/pc_display/cell_style.h"
#include "hosts/terminal/frame.h"
#include "hosts/terminal/glyphs.h"
#include "hosts/terminal/screen_writer.h"
#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/machine.h"

namespace docshow::hosts {

// Where an 80x25 screen goes on a terminal of `rows` x `columns`: in its middle, or with
// `at_top` at its top (the rows below it kept for notes); nullopt when it does not fit even
// without its title bar.
std::optional<Viewport> ViewportFor(int rows, int columns, bool at_top = false);

// The lines of the message for a terminal too small for the screen, each at most `columns`
// characters long where the words allow.
std::vector<std::string> TooSmallMessage(int rows, int columns);

class TerminalDisplay {
 public:
  // Takes over the session's terminal: the alternate screen, raw mode without echo, the keypad in
  // application mode. Throws std::runtime_error that says why for a terminal that cannot show
  // the screen (TERM unset or unknown, no cursor addressing).
  explicit TerminalDisplay(TerminalSession& session);
  // Gives the terminal back as it was.
  ~TerminalDisplay();
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  ColourDepth depth() const { return caps_.depth(); }
  const GlyphTable& glyphs() const { return glyphs_; }
  const GlyphSet& glyph_set() const { return glyph_set_; }

  // Shows `screen`: only the cells that changed since the last call, then the cursor where the
  // BIOS has it. While the terminal is too small it shows a message instead.
  void Show(const platform::Screen& screen);

  // Draws everything afresh at the next Show (Ctrl-L).
  void Repaint();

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
  // For SIGTSTP and Ctrl-Z: gives the terminal back, stops the process, and once it is continued
  // takes the terminal again as it had it.
  void StopProcess();

  void Beep();

  // Notes about the document shown (view --watch: lint's findings), from the first call on: the
  // screen stands at the top of a taller terminal, and the rows below it list `lines` (UTF-8),
  // one a row, as many as fit and then how many more; `title` (ASCII) follows the title bar's
  // text in the window title, which is then set at any size. Empty `lines` and `title` clear
  // them. Shown at the next Show.
  void SetNotes(std::vector<std::string> lines, std::string title);

  // Whether the terminal keeps the shell's screen apart from the display's (an alternate
  // screen); without one, what the display drew stays where the shell's prompt comes next.
  bool has_alternate_screen() const { return !caps_.enter_screen.empty(); }

 private:
  enum class State { kShowing, kKeysOnly, kSuspended };

  void EnterRawMode() const;
  // The screen and modes docshow works in, and the bytes that leave them.
  void TakeScreen();
  std::string LeaveBytes() const;
  void ReadSize();
  void ShowMessage();
  void ShowTitle(const platform::Screen& screen, std::string& out);
  void EndTitle(std::string& out);
  // The rows below the screen, the notes on them.
  void DrawNotes(const Viewport& viewport, std::string& out);
  void Write(const std::string& bytes) const;

  TerminalSession& session_;
  TerminalCapabilities caps_;
  GlyphSet glyph_set_;
  GlyphTable glyphs_{};
  Palette palette_{};
  ScreenWriter writer_;
  termios raw_{};
  State state_ = State::kShowing;
  int rows_ = Frame::kRows;
  int columns_ = Frame::kColumns;
  // The emulated screen at the last Show, so that an unchanged one costs a comparison only.
  std::optional<platform::Screen> last_screen_;
  bool drawn_ = false;                // the terminal shows last_screen_
  bool message_shown_ = false;        // the terminal shows the message for its size
  bool title_saved_ = false;          // the terminal's own title is saved, ours shown
  std::optional<std::string> title_;  // the title last sent
  bool notes_below_ = false;          // the screen at the top, notes below it
  std::vector<std::string> notes_;
  std::string notes_title_;
  bool notes_changed_ = false;  // since the last Show
};

}  // namespace docshow::hosts
