// The two scanners behind the label jump and the text search. Each reads the raw bytes of the
// document forward from a text position: inline codes, their arguments and hidden passages are
// text like any other.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "image/segment.h"

namespace docshow::navigate {

// The search compares without regard to case for the letters 'a'..'z' alone: every other byte,
// those above 7Fh included, matches only itself.
constexpr uint8_t FoldCase(uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 0x20) : byte;
}

// The first label "~#" `name` at or after `position`, never past the CR that ends its line: the
// position of its tilde, or nullopt. A "~~" pair is an escaped tilde, paired off from `position`
// on, so a scan that starts on the second tilde of "~~#1" reads "~#1" as a label.
std::optional<uint16_t> FindLabelInLine(image::ProgramSegment segment, uint16_t position,
                                        uint8_t name);

// The characters a text search compares: the first SearchLength of SearchField, read in place,
// and at least the first even when SearchLength is 0.
std::vector<uint8_t> SearchedWord(image::ProgramSegment segment);

// The leftmost match in text positions `begin` .. `end` - 1 of the first SearchLength characters
// SearchedWord (already in capitals), the text's bytes folded: the position where it begins, or
// nullopt. The range is a run of whole document lines with their CR LF (the first may be entered
// part-way), as the image check guarantees them: a line holds no CR or LF, so a match never crosses
// a line end. Linear in the length of the range and of the word, whatever either holds.
std::optional<uint16_t> FindTextInLines(image::ProgramSegment segment, uint16_t begin,
                                        uint16_t end);

}  // namespace docshow::navigate
