// What a program writes to its console while the terminal shows the real console instead of the
// emulated screen (after a command has run), taken from the emulated screen.
#pragma once

#include <string>

#include "hosts/terminal/glyphs.h"
#include "platform/machine.h"

namespace docshow::hosts {

// The text (in the locale's character set) that the screen holds from (row, column) up to its
// cursor, as a teletype would have written it: the rest of each row without its trailing blanks, a
// CR LF for each row the cursor moved down, and the cursor's own row up to the cursor. Empty when
// the cursor has not moved past (row, column).
std::string ConsoleTextSince(const platform::Screen& screen, int row, int column,
                             const GlyphTable& glyphs, const GlyphSet& set);

}  // namespace docshow::hosts
