#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hosts/codes/document_codes.h"
#include "test_support/text_bytes.h"

namespace docshow::codes {
namespace {

using docshow::testing::Bytes;

// A code in short: kind letter, column, length, key, then the argument if any.
std::string Describe(const ScannedLine& scanned) {
  std::string out;
  for (const DocumentCode& code : scanned.codes) {
    static constexpr char kKinds[] = "~CBL{/P";
    out += kKinds[static_cast<int>(code.kind)];
    out += std::to_string(code.column) + "+" + std::to_string(code.length) + ":";
    out += code.key == kLineEnd ? std::string("$") : std::string(1, static_cast<char>(code.key));
    if (code.argument) {
      out += "{" + std::string(code.argument->bytes.begin(), code.argument->bytes.end()) +
             (code.argument->closed ? "}" : "$") + "@" + std::to_string(code.argument->column);
    }
    out += ' ';
  }
  return out + "w" + std::to_string(scanned.width);
}

TEST(CodeScannerTest, ReadsEachCodeAsTheViewerDoes) {
  struct Case {
    std::string_view line;
    std::string_view codes;
  };
  const Case cases[] = {
      {"plain", "w5"},
      {"~~~1Fx", "~0+2:~ C2+3:1 w2"},  // a tilde shown, then a colour: two columns
      {"~1x", "B0+1:1 w2"},            // the tilde dropped, "1x" shown
      {"~G ~: end~", "P0+1:G P3+1:: P9+1:$ w10"},
      {"~#3~#", "L0+3:3 L3+2:$ w0"},  // a label at the end takes the line's CR
      {"~#~1F", "L0+3:~ w2"},         // the second tilde is the label's name: "1F" shows
      {"~{~41", "{0+1:{ C2+3:4 w1"},
      {"a~/H{Quick tour}b", "/1+15:H{Quick tour}@5 w2"},
      {"~/Hx!", "/0+4:H w1"},             // the byte after H is dropped
      {"~/F{help", "/0+8:F{help$@4 w0"},  // the argument runs to the line's end
      {"~/X ~/{needle}", "/0+3:X /4+10:{{needle}@7 w1"},
      {"~/s~/", "/0+3:s /3+2:$ w0"},  // a lower-case letter, and "~/" at the end
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Describe(ScanLine(Bytes(test.line), 0)), test.codes) << test.line;
  }
}

TEST(CodeScannerTest, SplitsCrLfLinesAndNumbersThem) {
  const std::vector<ScannedLine> lines = ScanDocument(Bytes("a\r\n~1F\r\n\r\nx~~\r\n"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].codes.at(0).line, 1u);
  EXPECT_EQ(lines[2].width, 0u);
  EXPECT_EQ(lines[3].character_bytes, (std::vector<size_t>{0, 1}));
}

}  // namespace
}  // namespace docshow::codes
