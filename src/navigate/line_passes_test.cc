#include "navigate/line_passes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/layout.h"
#include "image/line_table.h"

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

}  // namespace
}  // namespace docshow::navigate
