#include "navigate/line_scanners.h"

#include "image/coding.h"
#include "image/layout.h"

namespace docshow::navigate {
namespace {

constexpr uint8_t kTilde = '~';
constexpr uint8_t kLabelMark = '#';
// The search string is read in place from the field's slots.
constexpr uint16_t kSearchString = image::kSearchField + 1;

}  // namespace

std::optional<uint16_t> FindLabelInLine(image::ProgramSegment segment, uint16_t position,
                                        uint8_t name) {
  uint16_t at = position;
  const auto take = [&] { return segment.Byte(at++); };
  for (;;) {
    uint8_t byte = take();
    if (byte == image::kCr) {
      return std::nullopt;
    }
    // A tilde: read what follows it, and go on reading as long as it begins another tilde code
    // ("~#~#1" holds a label at its second tilde).
    while (byte == kTilde) {
      const uint8_t mark = take();
      if (mark == image::kCr) {
        return std::nullopt;
      }
      if (mark != kLabelMark) {
        break;  // "~~" pairs off, and any other code is no label
      }
      byte = take();
      if (byte == image::kCr) {
        return std::nullopt;
      }
      if (byte == name) {
        return static_cast<uint16_t>(at - 3);
      }
    }
  }
}

std::optional<uint16_t> FindTextInLine(image::ProgramSegment segment, uint16_t position) {
  const uint16_t length = segment.SearchLength();
  const auto wanted = [&](uint16_t i) {
    return segment.Byte(static_cast<uint16_t>(kSearchString + i));
  };
  uint16_t at = position;
  for (;;) {
    const uint8_t first = segment.Byte(at++);
    if (first == image::kCr) {
      return std::nullopt;
    }
    if (FoldCase(first) != wanted(0)) {
      continue;
    }
    const uint16_t restart = at;
    uint16_t i = 1;
    for (; i < length; ++i) {
      const uint8_t byte = segment.Byte(at++);
      if (byte == image::kCr) {
        return std::nullopt;
      }
      if (FoldCase(byte) != wanted(i)) {
        break;
      }
    }
    if (i >= length) {
      return static_cast<uint16_t>(restart - 1);
    }
    at = restart;
  }
}

}  // namespace docshow::navigate
