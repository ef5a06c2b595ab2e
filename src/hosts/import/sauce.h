// The SAUCE record that art files carry behind their end-of-file mark: the art's title, author
// and width, which scene tools write and read.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace docshow::import {

struct SauceRecord {
  std::string title;  // PC characters, trailing blanks cut
  std::string author;
  std::string group;
  uint8_t data_type = 0;  // 1: character art
  uint8_t file_type = 0;  // with data type 1: 0 plain text, 1 ANSI, 2 ANSI animation
  uint16_t width = 0;     // columns, for character art (0: not said)
  uint16_t height = 0;    // rows, for character art (0: not said)
  uint8_t flags = 0;      // bit 0: the blink bit gives bright backgrounds (iCE colours)
  // Whether width holds the art's width in columns.
  bool SaysWidth() const { return data_type == 1 && file_type <= 2 && width != 0; }
};

// An art file split into the art itself and its SAUCE record.
struct SplitArt {
  std::span<const uint8_t> art;  // up to the first end-of-file mark (1Ah), or all without one
  std::optional<SauceRecord> sauce;
};

// Splits `file`: a SAUCE record is the last 128 bytes beginning "SAUCE00", with its comment
// block ("COMNT" and 64 bytes a line) before it; the art ends at the first end-of-file mark,
// as DOS's TYPE ends there.
SplitArt SplitSauce(std::span<const uint8_t> file);

}  // namespace docshow::import
