// The embedded commands by letter, with what a tool needs to explain one: whether it takes a
// braced argument, how much of it the viewer takes, and whether it takes control of the drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace docshow::codes {

struct CommandLetter {
  uint8_t letter = 0;
  std::string_view does;  // what the command does, in a few words
  bool braced = false;    // the byte after the letter must be '{' (the search's letter is '{')
  // Characters of the argument the viewer uses, and what becomes of the rest.
  size_t limit = 0;
  std::string_view beyond;
  // What the argument is, for messages ("title").
  std::string_view argument;
  // Takes control before the viewer reads a key (U, D, T, X, the search, Z, a label jump): a
  // screen that shows it is drawn again, or another one is.
  bool restarts = false;
};

// The command with this letter ('0'..'9' included); nullopt for a byte that names none.
std::optional<CommandLetter> FindCommandLetter(uint8_t letter);

}  // namespace docshow::codes
