// The title a document gets when its author gives none: the text file's name, made to fit.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace docshow::prepare {

// `file_name` as PC characters for the title bar. It never fails: a character without a PC
// glyph, and a control character, becomes '?', and a name longer than the title bar keeps its
// first 77 characters followed by "...".
std::vector<uint8_t> DefaultTitle(std::string_view file_name);

// `text` (UTF-8) as the PC characters that show it, one for each of its characters: a character
// without a PC glyph, and a control character, is '?'. For host words shown on the PC's screen.
std::vector<uint8_t> ShownAsPcCharacters(std::string_view text);

}  // namespace docshow::prepare
