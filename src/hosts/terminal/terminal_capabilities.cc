/*
 * Loads the terminfo entry that TERM names into a plain struct, decides from it how many colours
 * cells may use, and expands parameterised strings. The loader first has setupterm read the entry,
 * which ncurses keeps as its current terminal; the small lookup helpers read from that state, so
 * they work only after setupterm has succeeded. They turn absent capabilities into an empty
 * string, false or 0, so callers test for those values and not for the library's markers. Failures
 * come back as an Error whose text tells the user what to change.
 */
#include "hosts/terminal/terminal_capabilities.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

// The terminfo functions of ncurses. Declared here rather than through <term.h>, whose macros
// (bold, lines, set_foreground...) would replace the names of TerminalCapabilities' members.
extern "C" {
// With no header to check them against, these declarations must match the library's own signatures
// exactly.
int setupterm(const char* term, int fd, int* status);
char* tigetstr(const char* name);
int tigetflag(const char* name);
int tigetnum(const char* name);
char* tiparm(const char* capability, ...);
}

namespace docshow::hosts {
namespace {

// Without the padding ("$<5>") that slow terminals of old needed: today's terminals need none,
// and the bytes are written as they are, not through tputs.
std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (size_t index = 0; index < text.size(); ++index) {
    if (text[index] == '$' && index + 1 < text.size() && text[index + 1] == '<') {
      const size_t end = text.find('>', index);
      // For "ab$<5>c", index goes from the '$' at 2 to the '>' at 5, and the loop's increment
      // resumes at 'c', giving "abc". A "$<" that is never closed is kept as ordinary text.
      if (end != std::string_view::npos) {
        index = end;
        continue;
      }
    }
    out += text[index];
  }
  return out;
}

std::string String(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr returns null for an absent capability and -1 cast to a pointer for a name that is not
  // a string capability; reading through the latter would crash.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return {};
  }
  return WithoutPadding(value);
}

bool Flag(const char* name) { return tigetflag(name) > 0; }

// tigetnum reports absent or non-numeric names as negative numbers, which become 0 here.
int Number(const char* name) { return std::max(tigetnum(name), 0); }

bool DirectColourFromEnvironment() {
  const char* colourterm = std::getenv("COLORTERM");
  if (colourterm == nullptr) {
    return false;
  }
  const std::string_view value = colourterm;
  return value == "truecolor" || value == "24bit";
}

// The first character of each pair of acsc: the line-drawing characters the terminal has.
std::string LineDrawingChars(const std::string& pairs) {
  std::string chars;
  // Stepping by two turns "aaffx" into "af": the bound drops an unpaired last character.
  for (size_t index = 0; index + 1 < pairs.size(); index += 2) {
    chars += pairs[index];
  }
  return chars;
}

// Whether no file descriptor is free: the terminal's description, a file like any other, could
// then not be read, though the terminal type is known.
bool OutOfFileDescriptors() {
  const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe >= 0) {
    close(probe);
    return false;
  }
  // EMFILE is the process's own limit, ENFILE the whole system's. An open that fails for another
  // reason does not count as a shortage.
  return errno == EMFILE || errno == ENFILE;
}

std::string FileDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return "";
  }
  return " (ulimit -n is " + std::to_string(limit.rlim_cur) + ")";
}

}  // namespace

// The order matters: without both colour strings even a direct-colour terminal gets kNone, and
// direct colour outranks the count. Otherwise 256 colours give kSixteen, 8 to 15 give kEight, and
// fewer give kNone.
ColourDepth TerminalCapabilities::depth() const {
  if (set_foreground.empty() || set_background.empty()) {
    return ColourDepth::kNone;
  }
  if (direct_colour) {
    return ColourDepth::kDirect;
  }
  if (colours >= 16) {
    return ColourDepth::kSixteen;
  }
  return colours >= 8 ? ColourDepth::kEight : ColourDepth::kNone;
}

Result<TerminalCapabilities> LoadTerminalCapabilities(int fd) {
  const char* term = std::getenv("TERM");
  const std::string name = term != nullptr ? term : "";
  if (name.empty()) {
    return Error{"TERM is not set: set it to the terminal's type (such as xterm-256color)"};
  }
  int status = 0;
  // A null name makes setupterm read TERM itself. Passing &status makes it return on failure; with
  // a null pointer there it would print a message and exit the program.
  if (setupterm(nullptr, fd, &status) != 0) {
    if (OutOfFileDescriptors()) {
      return Error{"too many open files" + FileDescriptorLimit() +
                   ": docshow view needs a few file descriptors more to read the terminal's "
                   "description and run"};
    }
    return Error{"the terminal type \"" + name +
                 "\" is not known here: set TERM to one that is (such as xterm-256color)"};
  }
  TerminalCapabilities caps;
  caps.name = name;
  caps.cursor_address = String("cup");
  if (caps.cursor_address.empty() || Flag("hc")) {
    return Error{"the terminal type \"" + name +
                 "\" cannot place the cursor, and docshow view draws a full screen: run it in a "
                 "terminal such as xterm or tmux, with TERM set to match"};
  }
  caps.lines = Number("lines");
  caps.columns = Number("cols");
  caps.colours = Number("colors");
  caps.direct_colour = DirectColourFromEnvironment() || Flag("RGB");
  caps.back_colour_erase = Flag("bce");
  caps.auto_margins = Flag("am");
  caps.eat_newline_glitch = Flag("xenl");
  caps.xterm_title = Flag("XT");
  caps.set_foreground = String("setaf");
  caps.set_background = String("setab");
  caps.exit_attributes = String("sgr0");
  caps.original_pair = String("op");
  caps.bold = String("bold");
  caps.underline = String("smul");
  caps.blink = String("blink");
  caps.reverse = String("rev");
  caps.enter_line_drawing = String("smacs");
  caps.exit_line_drawing = String("rmacs");
  caps.enable_line_drawing = String("enacs");
  // Without both switches the character list stays empty, since a set that cannot be entered and
  // left again is of no use.
  if (!caps.enter_line_drawing.empty() && !caps.exit_line_drawing.empty()) {
    caps.line_drawing_chars = LineDrawingChars(String("acsc"));
  }
  caps.clear_screen = String("clear");
  caps.clear_to_line_end = String("el");
  caps.erase_chars = String("ech");
  caps.repeat_char = String("rep");
  caps.scroll_region = String("csr");
  caps.scroll_forward = String("ind");
  caps.scroll_reverse = String("ri");
  caps.enter_screen = String("smcup");
  caps.exit_screen = String("rmcup");
  caps.keypad_on = String("smkx");
  caps.keypad_off = String("rmkx");
  caps.cursor_normal = String("cnorm");
  caps.exit_auto_margins = String("rmam");
  caps.enter_auto_margins = String("smam");
  caps.to_title = String("tsl");
  caps.from_title = String("fsl");
  caps.bell = String("bel");
  caps.carriage_return = String("cr");
  caps.cursor_down = String("cud1");
  caps.cursor_right = String("cuf");
  return caps;
}

std::string Expand(const std::string& capability, int first) {
  if (capability.empty()) {
    return {};
  }
  // The result lies in a buffer that ncurses reuses, so it is copied into a string before another
  // expansion can overwrite it.
  const char* expanded = tiparm(capability.c_str(), first);
  return expanded != nullptr ? expanded : "";
}

// Parameters go in the capability's own order. Cursor positions count from 0: xterm's cup with 23
// and 0 gives row 24, column 1 in the sequence, because the capability itself adds the one.
std::string Expand(const std::string& capability, int first, int second) {
  if (capability.empty()) {
    return {};
  }
  const char* expanded = tiparm(capability.c_str(), first, second);
  return expanded != nullptr ? expanded : "";
}

}  // namespace docshow::hosts
