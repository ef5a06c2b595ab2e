#include "navigate/line_scanners.h"

#include <string.h>

#include <algorithm>
#include <span>
#include <vector>

#include "image/coding.h"
#include "image/layout.h"

namespace docshow::navigate {
namespace {

constexpr uint8_t kTilde = '~';
constexpr uint8_t kLabelMark = '#';
// The search string is read in place from the field's slots.
constexpr uint16_t kSearchString = image::kSearchField + 1;

// The bytes folded, a block of a fixed size at a time so that the compiler folds many at once.
std::vector<uint8_t> Folded(std::span<const uint8_t> bytes) {
  constexpr size_t kBlock = 64;
  std::vector<uint8_t> folded(bytes.size());
  size_t k = 0;
  for (; k + kBlock <= bytes.size(); k += kBlock) {
    for (size_t i = 0; i < kBlock; ++i) {
      folded[k + i] = FoldCase(bytes[k + i]);
    }
  }
  for (; k < bytes.size(); ++k) {
    folded[k] = FoldCase(bytes[k]);
  }
  return folded;
}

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

std::vector<uint8_t> SearchedWord(image::ProgramSegment segment) {
  const size_t length = std::max<size_t>(segment.SearchLength(), 1);
  std::vector<uint8_t> word(length);
  for (size_t i = 0; i < length; ++i) {
    word[i] = segment.Byte(static_cast<uint16_t>(kSearchString + i));
  }
  return word;
}

std::optional<uint16_t> FindTextInLines(image::ProgramSegment segment, uint16_t begin,
                                        uint16_t end) {
  const std::vector<uint8_t> wanted = SearchedWord(segment);
  // No folded byte is a small letter and no line holds a CR or LF: such a word is nowhere.
  if (std::any_of(wanted.begin(), wanted.end(), [](uint8_t byte) {
        return byte == image::kCr || byte == image::kLf || FoldCase(byte) != byte;
      })) {
    return std::nullopt;
  }
  if (end <= begin) {
    return std::nullopt;
  }
  const std::vector<uint8_t> folded = Folded(segment.Bytes(begin, end));
  // memmem is linear in both lengths (glibc's and musl's use the Two-Way algorithm) and far
  // faster than a loop over the bytes.
  const void* found = memmem(folded.data(), folded.size(), wanted.data(), wanted.size());
  if (found == nullptr) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(begin + (static_cast<const uint8_t*>(found) - folded.data()));
}

}  // namespace docshow::navigate
