// The document text of an image as it shows, for a terminal: PC colours as ANSI SGR sequences
// and PC characters as UTF-8, for cat, less -R and the converters that make web pages of ANSI.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace docshow::prepare {

// Each document line as one line: its characters (codes left out, "~~" a tilde, "~{" a brace)
// in the colours the viewer shows them in, reading the colour codes from the top of the text as
// the viewer does from its first screen down (starting from the image's 1Fh, or the text's
// leading code), each a glyph in UTF-8 (the control bytes as the PC's symbols). Text that ~/O
// hides is written as blanks. An SGR sequence stands where the colour changes and at the start
// of each line that has characters, and every such line ends with a reset.
std::string ToAnsiText(std::span<const uint8_t> document_text);

}  // namespace docshow::prepare
