/*
 * Turns the letter byte of an embedded command into its description. Digits share one label-jump
 * entry built on the spot; other bytes are searched for in a constant table. The line scanner uses
 * the result to decide whether to read a braced argument, and FindCommandLines takes its length
 * limit from the X entry.
 */
#include "hosts/codes/command_letters.h"

#include <array>

#include "image/layout.h"

namespace docshow::codes {
namespace {

// FindCommandLines dereferences the result for 'X' unchecked, so that row must stay. With fewer
// than 16 rows, the spare entries would have letter 0 and match a zero byte.
constexpr std::array<CommandLetter, 16> kCommands = {{
    {'U', "one line up", false, 0, {}, {}, true},
    {'D', "one line down", false, 0, {}, {}, true},
    {'T', "goes to the top", false, 0, {}, {}, true},
    {'S', "scrolls down by itself", false, 0, {}, {}, false},
    {'B', "scrolls up by itself", false, 0, {}, {}, false},
    {'Z', "goes to the top after this screen", false, 0, {}, {}, true},
    {'Q', "quits after this screen", false, 0, {}, {}, false},
    {'O', "hides the text that follows", false, 0, {}, {}, false},
    {'N', "shows the text that follows", false, 0, {}, {}, false},
    {'W', "waits for a key", false, 0, {}, {}, false},
    {'X', "runs a command", true, image::kMaxCommandLength, "a longer command is not run at all",
     "command", true},
    {'H', "sets the title", true, image::kTitleFieldSize,
     "the rest is dropped (and the 81st is never shown)", "title", false},
    {'F', "sets the help text", true, image::kStatusHelpLength, "the rest is dropped", "help text",
     false},
    {'P', "locks the keyboard", false, 0, {}, {}, false},
    {'R', "unlocks the keyboard", false, 0, {}, {}, false},
    {'{', "searches for a text", true, image::kSearchFieldLength,
     "the search looks for the first ones only", "search text", true},
}};

}  // namespace

std::optional<CommandLetter> FindCommandLetter(uint8_t letter) {
  if (letter >= '0' && letter <= '9') {
    return CommandLetter{letter, "jumps to a label", false, 0, {}, {}, true};
  }
  // Case matters: 's' matches no row and gives nullopt, though 'S' is a command.
  for (const CommandLetter& command : kCommands) {
    if (command.letter == letter) {
      return command;
    }
  }
  return std::nullopt;
}

}  // namespace docshow::codes
