// Where the bytes of a document text came from in the file the author edits. Converting a text
// (tabs expanded, UTF-8 turned into single PC bytes, Markdown laid out) moves lines and columns;
// messages about a code must name the line and column the author sees in the editor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace docshow::codes {

// A place in the author's file: line and column, both from 1; columns count characters (a UTF-8
// sequence as one, a tab as one).
struct SourcePosition {
  size_t line = 1;
  size_t column = 1;
  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

// The places of the bytes of a file read one column a byte (a text that is not UTF-8, ANSI art),
// its lines ended as an editor ends them: at LF, CR LF or a lone CR.
class ByteLines {
 public:
  explicit ByteLines(std::span<const uint8_t> file);
  SourcePosition PlaceOf(size_t offset) const;

 private:
  std::vector<size_t> starts_;  // the offset each line starts at
};

class SourcePositions {
 public:
  // Document line k (from 0, in the order added) came from source line k + 1; within it, the
  // byte at index b came from source column columns[b]. `columns` holds one more entry, for the
  // end of the line.
  void AddLine(std::vector<uint32_t> columns) { lines_.push_back({{}, std::move(columns)}); }
  // The same for a line whose bytes came from anywhere in the source (a laid-out Markdown line
  // may join several source lines): byte b came from places[b], the end of the line from
  // places.back().
  void AddLine(std::vector<SourcePosition> places) { lines_.push_back({std::move(places), {}}); }

  // The source place of byte `byte` of document line `line`. Without a record of that line the
  // text is taken as its own source: one column per byte.
  SourcePosition At(size_t line, size_t byte) const {
    if (line < lines_.size()) {
      const Line& record = lines_[line];
      if (!record.places.empty()) {
        return byte < record.places.size() ? record.places[byte] : record.places.back();
      }
      if (!record.columns.empty()) {
        const std::vector<uint32_t>& columns = record.columns;
        return {line + 1, byte < columns.size() ? columns[byte]
                                                : columns.back() + (byte + 1 - columns.size())};
      }
    }
    return {line + 1, byte + 1};
  }

  // Positions of a text made from a text that `earlier` maps: byte b of line k here came from
  // the place At(k, b) names in the made text, which `earlier` then maps to its own source.
  // Lines and columns of this map are taken as counted from 1 in the made text.
  SourcePositions Through(const SourcePositions& earlier) const {
    SourcePositions composed;
    for (size_t k = 0; k < lines_.size(); ++k) {
      const size_t width = lines_[k].places.empty() ? lines_[k].columns.size() : 0;
      std::vector<SourcePosition> places;
      places.reserve(width);
      for (size_t b = 0; b < width; ++b) {
        const SourcePosition made = At(k, b);
        places.push_back(earlier.At(made.line - 1, made.column - 1));
      }
      composed.AddLine(std::move(places));
    }
    return composed;
  }

 private:
  struct Line {
    std::vector<SourcePosition> places;
    std::vector<uint32_t> columns;
  };
  std::vector<Line> lines_;
};

}  // namespace docshow::codes
