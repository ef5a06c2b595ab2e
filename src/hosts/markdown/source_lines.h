// The Markdown source by lines, to turn the parser's places (byte columns) into the author's
// (character columns).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "hosts/codes/source_positions.h"

namespace docshow::markdown {

class SourceLines {
 public:
  // Lines end at LF, CR LF or a lone CR, as CommonMark ends them.
  explicit SourceLines(std::span<const uint8_t> source);

  // The author's place of byte column `byte_column` (from 1) of line `line` (from 1). A column
  // past the line's end stays at its end, a line past the last is the last line's end.
  codes::SourcePosition At(int line, int byte_column) const;
  // Line `line` (from 1) without its end; empty past the last line.
  std::string_view Line(int line) const;

 private:
  std::string_view source_;
  std::vector<std::pair<size_t, size_t>> lines_;  // start and length
};

// The number of characters of UTF-8 `text`.
size_t CharacterCount(std::string_view text);

}  // namespace docshow::markdown
