// Art as a document text: each row of cells one line, with the fewest tilde colour codes that
// give every cell its attribute however the viewer reaches the line.
#pragma once

#include <string>
#include <vector>

#include "hosts/import/ansi_screen.h"

namespace docshow::import {

// The text for `rows`, UTF-8 with LF line ends, each character as its PC glyph and '~' as "~~".
//
// The viewer carries the colour from one code to the next across lines and blanks the text area
// (and the row a scroll opens) in whatever colour the last code read left, so the text keeps to
// this: every line begins with a code, and the text with one on black, so that the area is
// blanked in black at the start and after Home. A row's trailing blanks on black are left out,
// and a line that ends before column 80 ends on black (a "~07" where its last code is not).
// When some row ends at column 80 in another background, no code behind it is read, and every
// row is written out to its 80th cell instead, with a last line "~07" when the art is shorter
// than the screen. A blank takes any foreground and a full block any background, so neither
// asks for a code of its own.
//
// With `from`, line k of the text gets in (*from)[k] the offset in the art of each of its
// characters (a code's characters that of the cell it colours, a cell the art never wrote that
// of the cell before it), and one more for the line's end.
std::string ArtText(const std::vector<ArtRow>& rows,
                    std::vector<std::vector<uint32_t>>* from = nullptr);

}  // namespace docshow::import
