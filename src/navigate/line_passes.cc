#include "navigate/line_passes.h"

#include <algorithm>

#include "image/coding.h"
#include "navigate/line_scanners.h"

namespace docshow::navigate {
namespace {

std::optional<LineMatch> ScanLine(int32_t line, uint16_t position, const LineScanner& scan) {
  if (const std::optional<uint16_t> found = scan(position)) {
    return LineMatch{static_cast<uint16_t>(line), *found};
  }
  return std::nullopt;
}

std::optional<LineMatch> ScanLines(image::ProgramSegment segment, int32_t from, int32_t to,
                                   const LineScanner& scan) {
  for (int32_t line = std::max(from, 0); line <= to; ++line) {
    if (std::optional<LineMatch> match =
            ScanLine(line, segment.LineStart(static_cast<uint16_t>(line)), scan)) {
      return match;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<LineMatch> ScanPasses(image::ProgramSegment segment, int16_t first_line,
                                    uint16_t start_byte, const LineScanner& scan) {
  // The end entry of the LineTable is not a line: the last document line is L - 2.
  const int32_t last_line = int32_t{segment.LineTableCount()} - 2;
  const int32_t first = first_line;

  if (first >= 0 && first <= last_line) {
    uint16_t position = segment.LineStart(static_cast<uint16_t>(first));
    uint16_t skipped = 0;
    while (skipped < start_byte && segment.Byte(position) != image::kCr) {
      ++position;
      ++skipped;
    }
    // A line of no more than start_byte characters leaves the scanner only its CR.
    if (skipped == start_byte) {
      if (std::optional<LineMatch> match = ScanLine(first, position, scan)) {
        return match;
      }
    }
  }
  if (std::optional<LineMatch> match = ScanLines(segment, first + 1, last_line, scan)) {
    return match;
  }
  return ScanLines(segment, 0, std::min(first, last_line), scan);
}

}  // namespace docshow::navigate
