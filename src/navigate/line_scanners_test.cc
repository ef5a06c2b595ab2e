#include "navigate/line_scanners.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "image/layout.h"

namespace docshow::navigate {
namespace {

// One line of text at the start of the text area, ended by CR LF, in a segment of its own.
class OneLine {
 public:
  explicit OneLine(std::string_view line) : length_(line.size()) {
    std::string text(line);
    text += "\r\n";
    for (size_t k = 0; k < text.size(); ++k) {
      segment_.SetByte(static_cast<uint16_t>(image::kTextStart + k), static_cast<uint8_t>(text[k]));
    }
  }
  image::ProgramSegment& segment() { return segment_; }
  uint16_t At(int byte) const { return static_cast<uint16_t>(image::kTextStart + byte); }
  // Just past the line's CR LF.
  uint16_t End() const { return At(static_cast<int>(length_ + 2)); }
  int ByteOf(uint16_t position) const { return position - image::kTextStart; }
  // SearchField holding `wanted` (as TextSearch leaves it), SearchLength `length`.
  void SetSearch(std::string_view wanted, uint16_t length) {
    for (size_t k = 0; k < wanted.size(); ++k) {
      segment_.SetByte(static_cast<uint16_t>(image::kSearchField + 1 + k),
                       static_cast<uint8_t>(wanted[k]));
    }
    segment_.SetSearchLength(length);
  }

 private:
  size_t length_;
  std::array<uint8_t, image::ProgramSegment::kSize> bytes_{};
  image::ProgramSegment segment_{bytes_};
};

constexpr int kNone = -1;

TEST(FindLabelInLineTest, FindsTheLabelTildeAndPairsEscapedTildesFromTheStart) {
  struct Case {
    std::string_view line;
    int start;
    uint8_t name;
    int tilde;
  };
  const std::string far = std::string(90, 'x') + "~#1";
  const Case cases[] = {
      {"xx ~#1 first", 0, '1', 3},
      {"xx ~#1 first", 1, '1', 3},
      {"xx ~#1 first", 4, '1', kNone},  // starts past the tilde
      {"xx ~#1 first", 0, '2', kNone},
      {"~#2 ~#1", 0, '1', 4},
      {"~~#1 escaped", 0, '1', kNone},
      {"~~#1 escaped", 1, '1', 1},  // the pairing begins where the scan does
      {"~~~#1", 0, '1', 2},
      {"~#~#1", 0, '1', 2},
      {"~#x~#1", 0, '1', 3},
      {"~1F~#0", 0, '0', 3},
      {"~/{~#5}", 0, '5', 3},  // inside a braced argument too
      {far, 0, '1', 90},       // beyond the last column
      {"~", 0, '1', kNone},
      {"~#", 0, '1', kNone},
      {"", 0, '1', kNone},
  };
  for (const Case& c : cases) {
    OneLine line(c.line);
    const std::optional<uint16_t> found = FindLabelInLine(line.segment(), line.At(c.start), c.name);
    EXPECT_EQ(found ? line.ByteOf(*found) : kNone, c.tilde)
        << "'" << c.line << "' from byte " << c.start << ", name " << c.name;
  }
}

TEST(FindTextInLinesTest, FindsTheLeftmostFoldedMatchWithinTheLine) {
  struct Case {
    std::string_view line;
    std::string_view wanted;  // as the field holds it, in capitals
    int start;
    int match;
  };
  const Case cases[] = {
      {"gamma ray", "GAMMA", 0, 0},
      {"GAMMA", "GAMMA", 0, 0},
      {"beta gamma", "GAMMA", 1, 5},
      {"aaab", "AAB", 0, 1},            // a partial match, then the match one byte on
      {"gamm", "GAMMA", 0, kNone},      // a match never crosses the line end
      {"ga~1Fmma", "GAMMA", 0, kNone},  // the raw text is compared
      {"[", "{", 0, kNone},             // only 'a'..'z' fold
      {"@", "`", 0, kNone},
      {"\xA4", "\x84", 0, kNone},  // bytes above 7Fh match only themselves
      {"x\x84", "\x84", 0, 1},
      {"xyz", "Z", 0, 2},
      {"xyz", "X", 1, kNone},
  };
  for (const Case& c : cases) {
    OneLine line(c.line);
    line.SetSearch(c.wanted, static_cast<uint16_t>(c.wanted.size()));
    const std::optional<uint16_t> found =
        FindTextInLines(line.segment(), line.At(c.start), line.End());
    EXPECT_EQ(found ? line.ByteOf(*found) : kNone, c.match)
        << "'" << c.wanted << "' in '" << c.line << "' from byte " << c.start;
  }
}

TEST(FindTextInLinesTest, ComparesSearchLengthCharactersOfTheFieldAsItStands) {
  // A string filling all 63 slots, found at the end of a longer line.
  const std::string full(63, 'Q');
  OneLine line("xx" + std::string(63, 'q'));
  line.SetSearch(full, 63);
  EXPECT_EQ(FindTextInLines(line.segment(), line.At(0), line.End()), line.At(2));

  // SearchLength shorter than the field's entry: only that many characters count.
  OneLine prefix("abx");
  prefix.SetSearch("ABC", 2);
  EXPECT_EQ(FindTextInLines(prefix.segment(), prefix.At(0), prefix.End()), prefix.At(0));

  // An emptied field with a length left from an earlier search: only zero bytes match.
  OneLine plain("alpha");
  plain.SetSearch("", 5);
  EXPECT_EQ(FindTextInLines(plain.segment(), plain.At(0), plain.End()), std::nullopt);
  OneLine zeros(std::string_view("a\0\0\0\0\0b", 7));
  zeros.SetSearch("", 5);
  EXPECT_EQ(FindTextInLines(zeros.segment(), zeros.At(0), zeros.End()), zeros.At(1));
}

}  // namespace
}  // namespace docshow::navigate
