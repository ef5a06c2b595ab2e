// Where the bytes of a document text came from in the file the author edits. Converting a text
// (tabs expanded, UTF-8 turned into single PC bytes) moves columns; messages about a code must
// name the column the author sees in the editor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace docshow::codes {

// A place in the author's file: line and column, both from 1; columns count characters (a UTF-8
// sequence as one, a tab as one).
struct SourcePosition {
  size_t line = 1;
  size_t column = 1;
  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

class SourcePositions {
 public:
  // Document line k (from 0) came from source line k + 1; within it, the byte at index b came
  // from source column columns[b]. `columns` holds one more entry, for the end of the line.
  void AddLine(std::vector<uint32_t> columns) { lines_.push_back(std::move(columns)); }

  // The source place of byte `byte` of document line `line`. Without a record of that line the
  // text is taken as its own source: one column per byte.
  SourcePosition At(size_t line, size_t byte) const {
    if (line < lines_.size() && !lines_[line].empty()) {
      const std::vector<uint32_t>& columns = lines_[line];
      return {line + 1,
              byte < columns.size() ? columns[byte] : columns.back() + (byte + 1 - columns.size())};
    }
    return {line + 1, byte + 1};
  }

 private:
  std::vector<std::vector<uint32_t>> lines_;
};

}  // namespace docshow::codes
