#include "navigate/line_passes.h"

#include <algorithm>

#include "image/coding.h"

namespace docshow::navigate {

std::vector<TextRange> PassRanges(image::ProgramSegment segment, int16_t first_line,
                                  uint16_t start_byte) {
  // The end entry of the LineTable is not a line: the last document line is L - 2.
  const int32_t last_line = int32_t{segment.LineTableCount()} - 2;
  const int32_t first = first_line;
  const auto start = [&](int32_t line) { return segment.LineStart(static_cast<uint16_t>(line)); };
  std::vector<TextRange> ranges;
  const auto add = [&ranges](uint16_t begin, uint16_t end) {
    if (begin < end) {
      ranges.push_back({begin, end});
    }
  };
  if (last_line < 0) {
    return ranges;
  }
  if (first <= last_line) {
    // The first line from start_byte, then the lines below it.
    uint16_t begin = start(std::max(first + 1, 0));
    if (first >= 0) {
      uint16_t position = start(first);
      uint16_t skipped = 0;
      while (skipped < start_byte && segment.Byte(position) != image::kCr) {
        ++position;
        ++skipped;
      }
      // A line of no more than start_byte characters leaves the first pass only its CR.
      if (skipped == start_byte) {
        begin = position;
      }
    }
    add(begin, start(last_line + 1));
  }
  if (first >= 0) {
    add(start(0), start(std::min(first, last_line) + 1));
  }
  return ranges;
}

uint16_t LineOf(image::ProgramSegment segment, uint16_t position) {
  // The last line that starts at or before `position`: the LineTable rises line by line.
  uint16_t low = 0;
  auto high = static_cast<uint16_t>(segment.LineTableCount() - 1);
  while (high - low > 1) {
    const auto middle = static_cast<uint16_t>(low + (high - low) / 2);
    if (segment.LineStart(middle) <= position) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low;
}

std::optional<LineMatch> ScanPasses(image::ProgramSegment segment, int16_t first_line,
                                    uint16_t start_byte, const LineScanner& scan) {
  for (const TextRange& range : PassRanges(segment, first_line, start_byte)) {
    for (uint16_t line = LineOf(segment, range.begin), at = range.begin; at < range.end;
         at = segment.LineStart(++line)) {
      if (const std::optional<uint16_t> found = scan(at)) {
        return LineMatch{line, *found};
      }
    }
  }
  return std::nullopt;
}

}  // namespace docshow::navigate
