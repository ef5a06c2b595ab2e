/*
 * Cuts the source into lines once, as pairs of start and length without the line end, then uses
 * them to turn a line and byte column into a place counted in characters.
 */
#include "hosts/markdown/source_lines.h"

#include <algorithm>

namespace docshow::markdown {

size_t CharacterCount(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

SourceLines::SourceLines(std::span<const uint8_t> source)
    : source_(reinterpret_cast<const char*>(source.data()), source.size()) {
  size_t start = 0;
  while (start < source_.size()) {
    size_t end = start;
    while (end < source_.size() && source_[end] != '\n' && source_[end] != '\r') {
      ++end;
    }
    lines_.emplace_back(start, end - start);
    start = end;
    if (start < source_.size()) {
      // For a lone CR at the very end compare sees one character, finds no match and steps by 1. A
      // final line end opens no further line.
      start += source_.compare(start, 2, "\r\n") == 0 ? 2 : 1;
    }
  }
}

std::string_view SourceLines::Line(int line) const {
  if (line < 1 || static_cast<size_t>(line) > lines_.size()) {
    return {};
  }
  const auto [start, length] = lines_[static_cast<size_t>(line) - 1];
  return source_.substr(start, length);
}

codes::SourcePosition SourceLines::At(int line, int byte_column) const {
  // A place past the last line (a block the file's end closes) is the last line's end.
  if (!lines_.empty() && static_cast<size_t>(line) > lines_.size()) {
    line = static_cast<int>(lines_.size());
    byte_column = static_cast<int>(Line(line).size()) + 1;
  }
  const std::string_view text = Line(line);
  // In "é *it*" three bytes precede byte column 4; they are two characters, so the result is
  // column 3. Columns outside the line are clamped to it.
  const size_t bytes = std::min(text.size(), static_cast<size_t>(std::max(byte_column, 1) - 1));
  return {static_cast<size_t>(std::max(line, 1)), CharacterCount(text.substr(0, bytes)) + 1};
}

}  // namespace docshow::markdown
