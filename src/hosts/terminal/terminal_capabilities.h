// What a terminal can do, from its terminfo description: the strings that move the cursor, set
// colours, erase and scroll, and the flags that say how it behaves.
#pragma once

#include <string>

#include "hosts/pc_display/cell_style.h"
#include "image/result.h"

namespace docshow::hosts {

// Every string is a terminfo string as stored (parameterised ones are expanded with tiparm);
// empty where the terminal has no such capability.
struct TerminalCapabilities {
  std::string name;  // TERM
  int lines = 0;     // the size terminfo gives, for when the terminal does not report one
  int columns = 0;
  int colours = 0;
  bool direct_colour = false;       // COLORTERM truecolor or 24bit, or terminfo's RGB flag
  bool back_colour_erase = false;   // bce: erasing fills in the current background colour
  bool auto_margins = false;        // am: writing the last column wraps
  bool eat_newline_glitch = false;  // xenl: ...only when the next character comes
  bool xterm_title = false;         // XT: OSC 2 sets the window title
  std::string cursor_address;       // cup (row, column)
  std::string set_foreground;       // setaf (colour)
  std::string set_background;       // setab (colour)
  std::string exit_attributes;      // sgr0
  std::string original_pair;        // op
  std::string bold, underline, blink, reverse;        // bold, smul, blink, rev
  std::string enter_line_drawing;                     // smacs
  std::string exit_line_drawing;                      // rmacs
  std::string enable_line_drawing;                    // enacs
  std::string line_drawing_chars;                     // acsc
  std::string clear_screen;                           // clear
  std::string clear_to_line_end;                      // el
  std::string erase_chars;                            // ech (count)
  std::string repeat_char;                            // rep (character, count)
  std::string scroll_region;                          // csr (top, bottom)
  std::string scroll_forward;                         // ind
  std::string scroll_reverse;                         // ri
  std::string enter_screen, exit_screen;              // smcup, rmcup: the alternate screen
  std::string keypad_on, keypad_off;                  // smkx, rmkx
  std::string cursor_normal;                          // cnorm
  std::string exit_auto_margins, enter_auto_margins;  // rmam, smam
  std::string to_title, from_title;                   // tsl, fsl: the window title (or status line)
  std::string bell;                                   // bel
  std::string carriage_return;                        // cr
  std::string cursor_down;                            // cud1
  std::string cursor_right;                           // cuf (count)

  // The colours cells can have on this terminal.
  ColourDepth depth() const;
};

// The description of the terminal that TERM names, for the terminal on `fd`, with COLORTERM
// taken into account. An error that says what is wrong where TERM is unset, unknown, or names a
// terminal that cannot place the cursor (such as "dumb").
Result<TerminalCapabilities> LoadTerminalCapabilities(int fd);

// `capability` expanded with parameters; empty when `capability` is.
std::string Expand(const std::string& capability, int first);
std::string Expand(const std::string& capability, int first, int second);

}  // namespace docshow::hosts
