// The PC character set (code page 437) and its Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>

namespace docshow::image {

// The glyph the PC shows for a byte, control codes included (1 is a smiley, 0x0D a note, 0x7F a
// house). Byte 0 shows as a blank and maps to U+0020.
char32_t Cp437ToUnicode(uint8_t byte);

// The byte whose glyph is `code_point`, for preparing text written in Unicode. Printable ASCII
// maps to itself; the glyphs of the control codes are not mapped back (a text's control
// characters are taken as they are before this is asked). nullopt where the PC has no such glyph.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

}  // namespace docshow::image
