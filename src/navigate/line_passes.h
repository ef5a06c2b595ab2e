// The order in which the label jump and the text searches examine the document: the rest of the
// first line, then the lines below it, then from the top round to the first line again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "image/segment.h"

namespace docshow::navigate {

// Text positions begin .. end - 1: whole document lines with their CR LF, the first of them
// perhaps entered part-way.
struct TextRange {
  uint16_t begin = 0;
  uint16_t end = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The passes, in this order: line `first_line` from byte `start_byte` (nothing when the line is
// shorter), lines first_line + 1 up to the last document line, then lines 0 up to first_line,
// each of these from its first byte. The first two passes make one range. Only document lines
// (0 .. LineTableCount - 2) are examined, so a first line past the end leaves the wrap-around
// pass alone, and an empty document has nothing to find. Empty ranges are left out.
std::vector<TextRange> PassRanges(image::ProgramSegment segment, int16_t first_line,
                                  uint16_t start_byte);

// The document line that holds text position `position`, which lies inside the text.
uint16_t LineOf(image::ProgramSegment segment, uint16_t position);

// Reads forward from a text position through one line, never past its CR, and answers the
// position of a match or nullopt.
using LineScanner = std::function<std::optional<uint16_t>(uint16_t position)>;

struct LineMatch {
  uint16_t line = 0;      // document line index
  uint16_t position = 0;  // what the scanner answered: a text position inside that line
  friend bool operator==(const LineMatch&, const LineMatch&) = default;
};

// Runs `scan` over the lines of the passes, each from where its range enters it, and returns
// the first match.
std::optional<LineMatch> ScanPasses(image::ProgramSegment segment, int16_t first_line,
                                    uint16_t start_byte, const LineScanner& scan);

}  // namespace docshow::navigate
