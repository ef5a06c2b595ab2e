#include "navigate/line_passes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/layout.h"
#include "image/line_table.h"
#include "navigate/line_scanners.h"

namespace docshow::navigate {
namespace {

// A segment holding `lines` as the document, with its LineTable and size words.
class Document {
 public:
  explicit Document(const std::vector<std::string_view>& lines) {
    std::vector<uint8_t> text;
    for (std::string_view line : lines) {
      text.insert(text.end(), line.begin(), line.end());
      text.push_back('\r');
      text.push_back('\n');
    }
    Result<std::vector<uint16_t>> table = image::BuildLineTable(text);
    EXPECT_TRUE(table.ok());
    const auto table_offset = static_cast<uint16_t>(image::kTextStart + text.size());
    for (size_t k = 0; k < text.size(); ++k) {
      segment_.SetByte(static_cast<uint16_t>(image::kTextStart + k), text[k]);
    }
    for (size_t k = 0; k < table->size(); ++k) {
      segment_.SetWord(static_cast<uint16_t>(table_offset + 2 * k), (*table)[k]);
    }
    segment_.SetWord(image::kTextLength, static_cast<uint16_t>(text.size()));
    segment_.SetWord(image::kLineTableCount, static_cast<uint16_t>(table->size()));
    segment_.SetWord(image::kLineTableOffset, table_offset);
  }
  image::ProgramSegment segment() const { return segment_; }
  // SearchField holding `wanted`, the rest of its slots zero, and SearchLength `length`.
  void SetSearch(std::string_view wanted, uint16_t length) {
    for (uint16_t k = 0; k < image::kSearchFieldLength; ++k) {
      segment_.SetByte(static_cast<uint16_t>(image::kSearchField + 1 + k),
                       k < wanted.size() ? static_cast<uint8_t>(wanted[k]) : uint8_t{0});
    }
    segment_.SetSearchLength(length);
  }

 private:
  std::array<uint8_t, image::ProgramSegment::kSize> bytes_{};
  image::ProgramSegment segment_{bytes_};
};

using Visit = std::pair<int, int>;  // line, byte in it where a scan began

// Runs the passes with a scanner that finds nothing and notes where each scan began.
std::vector<Visit> Visits(const Document& document, int16_t first_line, uint16_t start_byte) {
  const image::ProgramSegment segment = document.segment();
  std::vector<Visit> visits;
  const std::optional<LineMatch> match =
      ScanPasses(segment, first_line, start_byte, [&](uint16_t position) {
        int line = 0;
        while (line + 2 < segment.LineTableCount() &&
               segment.LineStart(static_cast<uint16_t>(line + 1)) <= position) {
          ++line;
        }
        visits.push_back({line, position - segment.LineStart(static_cast<uint16_t>(line))});
        return std::optional<uint16_t>{};
      });
  EXPECT_EQ(match, std::nullopt);
  return visits;
}

TEST(ScanPassesTest, ReadsTheFirstLineThenTheLinesBelowThenWrapsAround) {
  const Document six({"alpha", "beta gamma", "", "delta", "gamma ray", "end"});
  struct Case {
    std::string_view name;
    int16_t first_line;
    uint16_t start_byte;
    std::vector<Visit> visits;
  };
  const Case cases[] = {
      {"top line from byte 1", 0, 1, {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 0}}},
      {"middle line", 4, 1, {{4, 1}, {5, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"empty first line", 2, 1, {{3, 0}, {4, 0}, {5, 0}, {0, 0}, {1, 0}, {2, 0}}},
      {"first line shorter than the start",
       5,
       10,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {"from byte 0", 3, 0, {{3, 0}, {4, 0}, {5, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {"last line", 5, 0, {{5, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {"just past the last line", 6, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {"far past the last line", 40, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Visits(six, c.first_line, c.start_byte), c.visits) << c.name;
  }
}

TEST(ScanPassesTest, AnEmptyDocumentHasNoLinesToRead) {
  const Document empty({});
  EXPECT_EQ(Visits(empty, 0, 1), std::vector<Visit>{});
  EXPECT_EQ(Visits(empty, 1, 0), std::vector<Visit>{});
}

TEST(ScanPassesTest, TakesTheFirstMatchInPassOrder) {
  // A scanner for one byte value, at the scan's position or later in the line.
  const auto find = [](image::ProgramSegment segment, uint8_t wanted) {
    return [segment, wanted](uint16_t position) -> std::optional<uint16_t> {
      for (uint16_t at = position; segment.Byte(at) != '\r'; ++at) {
        if (segment.Byte(at) == wanted) {
          return at;
        }
      }
      return std::nullopt;
    };
  };
  const Document three({"b a", "a", "b"});
  const image::ProgramSegment segment = three.segment();
  const auto at = [&](uint16_t line, int byte) {
    return LineMatch{line, static_cast<uint16_t>(segment.LineStart(line) + byte)};
  };
  EXPECT_EQ(ScanPasses(segment, 0, 1, find(segment, 'a')), at(0, 2));
  EXPECT_EQ(ScanPasses(segment, 0, 1, find(segment, 'b')), at(2, 0));
  EXPECT_EQ(ScanPasses(segment, 1, 0, find(segment, 'b')), at(2, 0));
  EXPECT_EQ(ScanPasses(segment, 2, 1, find(segment, 'a')), at(0, 2));
  // Left of the start byte in the first line is read last of all.
  const Document two({"b a", "x"});
  const image::ProgramSegment other = two.segment();
  EXPECT_EQ(ScanPasses(other, 0, 1, find(other, 'b')), (LineMatch{0, other.LineStart(0)}));
}

// The text search as the viewer first did it, one byte at a time through each line: after a
// partial match the scan goes on one byte after the byte that matched the first character, and
// a CR ends the line's scan.
std::optional<uint16_t> ByteByByteFindText(image::ProgramSegment segment, uint16_t position) {
  const uint16_t length = segment.SearchLength();
  const auto wanted = [&](uint16_t i) {
    return segment.Byte(static_cast<uint16_t>(image::kSearchField + 1 + i));
  };
  uint16_t at = position;
  for (;;) {
    const uint8_t first = segment.Byte(at++);
    if (first == '\r') {
      return std::nullopt;
    }
    if (FoldCase(first) != wanted(0)) {
      continue;
    }
    const uint16_t restart = at;
    uint16_t i = 1;
    for (; i < length; ++i) {
      const uint8_t byte = segment.Byte(at++);
      if (byte == '\r') {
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

// The line the search finds: whole ranges folded at once, as the viewer searches now.
std::optional<uint16_t> RangeSearch(image::ProgramSegment segment, int16_t first_line,
                                    uint16_t start_byte) {
  for (const TextRange& range : PassRanges(segment, first_line, start_byte)) {
    if (const std::optional<uint16_t> found = FindTextInLines(segment, range.begin, range.end)) {
      return LineOf(segment, *found);
    }
  }
  return std::nullopt;
}

TEST(TextSearchTest, FindsTheLineTheByteByByteScanFound) {
  const std::string wide = std::string(85, 'x') + "Needle" + std::string(70, '-');
  const std::string periodic = "abababac abababab";
  const std::vector<std::vector<std::string_view>> documents = {
      {"alpha Beta", "GAMMA beta", "", "delta gam", "ma", "Gamma"},               // case, line ends
      {"~1Fga~4Fmma~1F", "~/{gamma}", "~#1 Gamma ~~", "gamma~/D", "~"},           // codes
      {wide, "needle", std::string_view("nee\0dle\0\0\0", 11), "\x84\xA4 [{@`"},  // wrap, bytes
      {periodic, "aaab", "aaaab", "ab", "ABABABAC"},                              // partial matches
      {"x"},
  };
  struct Word {
    std::string_view field;  // as the field holds it
    uint16_t length;
  };
  const Word words[] = {
      {"GAMMA", 5},
      {"BETA", 4},
      {"A", 1},
      {"MA", 2},
      {"ABABABAC", 8},
      {"AAAB", 4},
      {"AB", 2},
      {"NEEDLE", 6},
      {"X", 1},
      {"~", 1},
      {"~/{", 3},
      {"DELTA GAM", 9},
      {"GAMMA BETA", 10},
      {"\x84", 1},
      {"{", 1},
      {"`", 1},
      {"@", 1},
      // C after Esc compares the field as it stands, never upper-cased.
      {"gamma", 5},
      // SearchLength shorter than the entry, longer (the field's zero bytes count), or left
      // from an earlier search in an emptied field (only zero bytes match); no length yet (the
      // first character is compared even so).
      {"GAMMAX", 5},
      {"NEE", 6},
      {"", 3},
      {"G", 0},
      // Nothing in a line is a CR or LF.
      {"\r", 1},
      {"A\r\nG", 4},
      {"\n", 1},
  };
  for (const std::vector<std::string_view>& lines : documents) {
    Document document(lines);
    const image::ProgramSegment segment = document.segment();
    for (const Word& word : words) {
      document.SetSearch(word.field, word.length);
      for (int16_t first_line = -1; first_line <= static_cast<int16_t>(lines.size()) + 1;
           ++first_line) {
        for (const int start : {0, 1, 3, 9, 88, 0xFFFF}) {
          const auto start_byte = static_cast<uint16_t>(start);
          const std::optional<LineMatch> old =
              ScanPasses(segment, first_line, start_byte,
                         [&](uint16_t position) { return ByteByByteFindText(segment, position); });
          const std::optional<uint16_t> old_line =
              old ? std::optional<uint16_t>(old->line) : std::nullopt;
          EXPECT_EQ(RangeSearch(segment, first_line, start_byte), old_line)
              << "'" << word.field << "' (" << word.length << ") in '" << lines.front()
              << "'..., from line " << first_line << " byte " << start_byte;
        }
      }
    }
  }
}

}  // namespace
}  // namespace docshow::navigate
