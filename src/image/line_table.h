// The LineTable: where each document line starts, so the viewer never scans for line ends.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/result.h"

namespace docshow::image {

// The LineTable of `text`: kTextStart, then for each CR LF the in-segment offset just past it;
// the last entry is the end of the text. Fails, naming the line (from 1), if a line does not end
// with CR LF or holds another CR or LF, and, giving the size and the limit, if the text and the
// table together exceed kMaxPreparedTextAndTable.
Result<std::vector<uint16_t>> BuildLineTable(std::span<const uint8_t> text);

}  // namespace docshow::image
