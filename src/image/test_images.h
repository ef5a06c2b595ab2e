// Small builders of document images for the image tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "image/coding.h"
#include "image/image_builder.h"
#include "image/layout.h"
#include "image/viewer_code.h"
#include "test_support/assert_ok.h"

namespace docshow::image::testing {

inline std::vector<uint8_t> Bytes(std::string_view text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// A banner block of 388 bytes: one short line, padded.
inline std::vector<uint8_t> TestBanner() {
  std::vector<uint8_t> banner = Bytes("test banner");
  banner.resize(kBannerBlockSize - 2, ' ');
  banner.push_back('\r');
  banner.push_back('\n');
  return banner;
}

// Text whose bytes and LineTable take `text_and_table` bytes together (2, or 6 and more): lines
// of 'x' ended by CR LF, each line with its table entry taking at most 80 bytes but the last.
inline std::vector<uint8_t> TextTaking(uint32_t text_and_table) {
  std::vector<uint8_t> text;
  uint32_t left = text_and_table - 2;  // the end entry
  while (left > 0) {
    // A line of w characters takes w + 2 bytes of text and 2 of table.
    const uint32_t take = left > 160 ? 80 : left;
    text.insert(text.end(), take - 4, 'x');
    text.push_back('\r');
    text.push_back('\n');
    left -= take;
  }
  return text;
}

// The text that makes an image file of `file_size` bytes.
inline std::vector<uint8_t> TextForFileSize(uint32_t file_size) {
  return TextTaking(file_size + kFileToSegment - kTextStart);
}

inline std::vector<uint8_t> MakeImage(std::string_view text, std::string_view title = "Title") {
  Result<std::vector<uint8_t>> image =
      BuildImage(Bytes(text), Bytes(title), TestBanner(), BuiltInViewerCode());
  EXPECT_OK(image);
  return image.ok() ? *image : std::vector<uint8_t>{};
}

// The byte at in-segment `offset` of an image file, and the word there.
inline uint8_t SegmentByte(const std::vector<uint8_t>& file, uint32_t offset) {
  return file.at(offset - kFileToSegment);
}
inline uint16_t SegmentWord(const std::vector<uint8_t>& file, uint32_t offset) {
  return WordOf(SegmentByte(file, offset), SegmentByte(file, offset + 1));
}
inline uint16_t FileWord(const std::vector<uint8_t>& file, uint32_t offset) {
  return WordOf(file.at(offset), file.at(offset + 1));
}

}  // namespace docshow::image::testing
