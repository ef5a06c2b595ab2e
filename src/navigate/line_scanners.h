// The two scanners behind the label jump and the text search. Each reads the raw bytes of one
// document line forward from a text position and never past the CR that ends the line: inline
// codes, their arguments and hidden passages are text like any other.
#pragma once

#include <cstdint>
#include <optional>

#include "image/segment.h"

namespace docshow::navigate {

// The search compares without regard to case for the letters 'a'..'z' alone: every other byte,
// those above 7Fh included, matches only itself.
constexpr uint8_t FoldCase(uint8_t byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 0x20) : byte;
}

// The first label "~#" `name` at or after `position`: the position of its tilde, or nullopt. A
// "~~" pair is an escaped tilde, paired off from `position` on, so a scan that starts on the
// second tilde of "~~#1" reads "~#1" as a label.
std::optional<uint16_t> FindLabelInLine(image::ProgramSegment segment, uint16_t position,
                                        uint8_t name);

// The leftmost match at or after `position` of the first SearchLength characters of SearchField
// (already in capitals), the line's bytes folded: the position where it begins, or nullopt. A
// match never crosses the line end. After a partial match the scan goes on one byte after the
// byte that matched the first character.
std::optional<uint16_t> FindTextInLine(image::ProgramSegment segment, uint16_t position);

}  // namespace docshow::navigate
