/*
 * Cuts an art file into the bytes to draw and an optional record, working from the end of the file
 * forwards: the record, then its comment block, then a scan for the end-of-file mark. The art is a
 * view into the caller's bytes, which must outlive it; the record's strings are copies.
 */
#include "hosts/import/sauce.h"

#include <algorithm>
#include <string_view>

#include "image/coding.h"

namespace docshow::import {
namespace {

constexpr size_t kRecordSize = 128;
constexpr size_t kCommentLineSize = 64;
constexpr std::string_view kRecordId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";

// The record's fields: offsets within it and sizes.
constexpr size_t kTitleAt = 7, kTitleSize = 35;
constexpr size_t kAuthorAt = 42, kAuthorSize = 20;
constexpr size_t kGroupAt = 62, kGroupSize = 20;
constexpr size_t kDataTypeAt = 94, kFileTypeAt = 95;
constexpr size_t kWidthAt = 96, kHeightAt = 98;
constexpr size_t kCommentCountAt = 104, kFlagsAt = 105;

bool StartsWith(std::span<const uint8_t> bytes, std::string_view id) {
  return bytes.size() >= id.size() && std::equal(id.begin(), id.end(), bytes.begin());
}

// A fixed-size text field without the blanks and zero bytes that pad it.
std::string Field(std::span<const uint8_t> record, size_t at, size_t size) {
  std::string text(record.begin() + static_cast<std::ptrdiff_t>(at),
                   record.begin() + static_cast<std::ptrdiff_t>(at + size));
  // The length 2 is needed: made from the literal alone, the view would stop at the zero byte and
  // hold just the blank.
  const size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

SplitArt SplitSauce(std::span<const uint8_t> file) {
  SplitArt split{.art = file, .sauce = std::nullopt};
  if (file.size() >= kRecordSize && StartsWith(file.last(kRecordSize), kRecordId)) {
    const std::span<const uint8_t> record = file.last(kRecordSize);
    split.sauce = SauceRecord{
        .title = Field(record, kTitleAt, kTitleSize),
        .author = Field(record, kAuthorAt, kAuthorSize),
        .group = Field(record, kGroupAt, kGroupSize),
        .data_type = record[kDataTypeAt],
        .file_type = record[kFileTypeAt],
        .width = image::GetWord(record, kWidthAt),
        .height = image::GetWord(record, kHeightAt),
        .flags = record[kFlagsAt],
    };
    split.art = file.first(file.size() - kRecordSize);
    // A count of 2 gives 5 + 64 * 2 = 133 bytes, cut off only when they are there and begin with
    // the id.
    const size_t comments = kCommentId.size() + kCommentLineSize * record[kCommentCountAt];
    if (record[kCommentCountAt] != 0 && split.art.size() >= comments &&
        StartsWith(split.art.last(comments), kCommentId)) {
      split.art = split.art.first(split.art.size() - comments);
    }
  }
  // Runs with or without a record; when no mark is found, `end` is the end of the art and nothing
  // is cut.
  const auto end = std::find(split.art.begin(), split.art.end(), image::kDosEndOfFile);
  split.art = split.art.first(static_cast<size_t>(end - split.art.begin()));
  return split;
}

}  // namespace docshow::import
