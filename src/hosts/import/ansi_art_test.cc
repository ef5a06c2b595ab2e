// ANSI art made into documents, shown through the viewer: each driver sequence on a small art.
#include "hosts/import/ansi_art.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/prepare/source_text.h"
#include "test_support/assert_ok.h"
#include "test_support/text_bytes.h"
#include "testing/viewer_kit.h"

namespace docshow::import {
namespace {

using docshow::testing::AttributeAt;
using docshow::testing::TrimmedRow;

using docshow::testing::Bytes;

// The art's document as make converts it, with LF lines for the kit.
std::string ArtDocument(const std::string& art) {
  const Result<ImportedSource> imported = ImportAnsiArt(Bytes(art));
  EXPECT_TRUE(imported) << imported.error().message;
  if (!imported) {
    return "";
  }
  const Result<std::vector<uint8_t>> text = prepare::ConvertSourceText(imported->text);
  EXPECT_TRUE(text) << text.error().message;
  std::string lines;
  for (uint8_t byte : text ? *text : std::vector<uint8_t>{}) {
    if (byte != '\r') {
      lines.push_back(static_cast<char>(byte));
    }
  }
  return lines;
}

struct Cell {
  int row, column;  // on the screen: the art's first row is screen row 1
  uint8_t attribute;
};

TEST(AnsiArtTest, EachSequenceShowsAsTheDriverLeavesIt) {
  const std::string e = "\x1B[";
  const struct {
    const char* name;
    std::string art;
    std::vector<std::string> rows;  // screen rows 1.., trailing blanks cut
    std::vector<Cell> cells;
  } cases[] = {
      {"colours in ANSI order become PC colours",
       e + "31mR" + e + "34mB" + e + "1;32mG" + e + "0mW" + e + "36mC" + e + "33mY",
       {"RBGWCY"},
       {{1, 0, 0x04}, {1, 1, 0x01}, {1, 2, 0x0A}, {1, 3, 0x07}, {1, 4, 0x03}, {1, 5, 0x06}}},
      {"backgrounds, inverse and its end",
       e + "41;33mX" + e + "7mY" + e + "27;1mZ",
       {"XYZ"},
       {{1, 0, 0x46}, {1, 1, 0x64}, {1, 2, 0x4E}}},
      {"blink is bit 7", e + "5;37;44mB" + e + "25mN", {"BN"}, {{1, 0, 0x97}, {1, 1, 0x17}}},
      {"bright foregrounds, and backgrounds without blink",
       e + "91mA" + e + "104mB",
       {"AB"},
       {{1, 0, 0x0C}, {1, 1, 0x1C}}},
      {"SGR without parameters resets",
       e + "1;31mA" + e + "mB",
       {"AB"},
       {{1, 0, 0x0C}, {1, 1, 0x07}}},
      {"cursor forward and back", "ab" + e + "3Cc" + e + "2Dd", {"ab  dc"}, {}},
      {"cursor forward stops at the edge", e + "99Cx", {std::string(79, ' ') + "x"}, {}},
      {"cursor down and up", "a" + e + "Bb" + e + "Ac", {"a c", " b"}, {}},
      {"cursor position", e + "2;5Hx" + e + "Hy", {"y", "    x"}, {}},
      {"save and restore", "ab" + e + "sxy" + e + "uZ", {"abZy"}, {}},
      {"erase in line in the current colours",
       e + "44mabcdef" + e + "3D" + e + "K",
       {"abc"},
       {{1, 2, 0x17}, {1, 3, 0x17}, {1, 79, 0x17}, {2, 0, 0x07}}},
      {"erase in line before the cursor", "abcdef" + e + "2D" + e + "1K", {"     f"}, {}},
      {"erase display", "junk\r\nmore" + e + "2Jok", {"ok"}, {}},
      {"erase display to the end", "ab\r\ncd" + e + "A" + e + "J", {"ab"}, {}},
      {"CR, LF and tabs", "abc\rX\n\tY\r\n", {"Xbc", "        Y"}, {}},
      {"wrap after column 80", std::string(80, '-') + "W", {std::string(80, '-'), "W"}, {}},
      {"80 columns and CR LF leave an empty row",
       std::string(80, '=') + "\r\nx",
       {std::string(80, '='), "", "x"},
       {}},
      {"tildes are characters", "~1F~~/Q", {"~1F~~/Q"}, {}},
      {"other sequences are skipped, a lone ESC dropped",
       e + "?7h" + e + "2;3ra\x1B" + "b",
       {"ab"},
       {}},
      {"the PC's symbols", "\x01\x03\x10\x7F", {"\x01\x03\x10\x7F"}, {}},
      {"a row ending in colour leaves the rest black",
       e + "44mX" + e + "0m\r\n" + e + "42m Y",
       {"X", " Y"},
       {{1, 0, 0x17}, {1, 1, 0x07}, {2, 0, 0x27}, {2, 2, 0x07}, {3, 0, 0x07}}},
      {"the end-of-file mark ends the art", "ab\x1A" + e + "31mcd", {"ab"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const docshow::testing::Played played = docshow::testing::PlayText(ArtDocument(c.art), "");
    ASSERT_OK(played);
    const platform::Screen& screen = played.final_screen();
    for (size_t row = 0; row < c.rows.size(); ++row) {
      EXPECT_EQ(TrimmedRow(screen, static_cast<int>(row) + 1), c.rows[row]) << "row " << row + 1;
    }
    for (const Cell& cell : c.cells) {
      EXPECT_EQ(AttributeAt(screen, cell.row, cell.column), cell.attribute)
          << "row " << cell.row << ", column " << cell.column;
    }
  }
}

TEST(AnsiArtTest, ArtTallerThanTheScreenScrolls) {
  std::string art;
  for (int row = 0; row < 30; ++row) {
    art += "\x1B[3" + std::to_string(row % 8) + "mrow " + std::to_string(row) + "\r\n";
  }
  const docshow::testing::Played played = docshow::testing::PlayText(ArtDocument(art), "End");
  ASSERT_OK(played);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "row 29");
  EXPECT_EQ(AttributeAt(played.final_screen(), 23, 0), 0x05);  // ANSI 5 is magenta, PC 5
}

// `art` with the end-of-file mark, a comment block of `comments` lines and a SAUCE record
// with `title` and `width`.
std::string WithSauce(const std::string& art, const std::string& title, uint16_t width,
                      int comments = 0) {
  std::string block = comments == 0 ? "" : "COMNT" + std::string(64 * comments, 'c');
  std::string record = "SAUCE00" + title;
  record.resize(128, ' ');
  record.replace(90, 38, std::string(38, '\0'));
  record[94] = 1;  // character art
  record[95] = 1;  // ANSI
  record[96] = static_cast<char>(width & 0xFF);
  record[97] = static_cast<char>(width >> 8);
  record[104] = static_cast<char>(comments);
  return art + "\x1A" + block + record;
}

TEST(AnsiArtTest, ASauceRecordGivesTheTitleAndIsNotShown) {
  const struct {
    const char* name;
    std::string file;
    std::optional<std::string> title;
  } cases[] = {
      {"no record", "art\r\n", std::nullopt},
      {"a record", WithSauce("art\r\n", "Dark \x82t\x82", 80), "Dark été"},
      {"a record without a title", WithSauce("art\r\n", "", 80), std::nullopt},
      {"a record without a width", WithSauce("art\r\n", "T", 0), "T"},
      {"comments before it", WithSauce("art\r\n", "T", 80, 2), "T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<ImportedSource> imported = ImportAnsiArt(Bytes(c.file));
    ASSERT_TRUE(imported) << imported.error().message;
    EXPECT_EQ(imported->title, c.title);
    EXPECT_EQ(std::string(imported->text.begin(), imported->text.end()), "~07art\n");
  }
}

// What lint finds in the made text is named at the art's own line and column (bytes), wherever
// the cursor put the cell: each character of the made line stands for the byte that wrote it.
TEST(AnsiArtTest, EachMadeCharacterNamesTheArtByteThatWroteIt) {
  const struct {
    std::string art;
    size_t made_line;     // the line of the text that holds the art's "~/X"
    size_t line, column;  // where its tilde stands in the art file
  } cases[] = {
      {"Hello ~/X{a}\r\n", 0, 1, 7},
      {"\x1b[2;5H~/X{a}", 1, 1, 7},                 // moved down: the file's line is still 1
      {std::string(85, 'x') + "~/X{b}", 1, 1, 86},  // wrapped at column 80
      // An editor's lines end at CR LF and at a lone CR; the driver goes back over "b".
      {"a\r\nb\r~/X{c}", 1, 3, 1},
      {"\x1b[31m~/X{d}", 0, 1, 6},  // the colour code stands for its cell too
  };
  for (const auto& c : cases) {
    const Result<ImportedSource> imported = ImportAnsiArt(Bytes(c.art));
    ASSERT_OK(imported);
    ASSERT_TRUE(imported->places.has_value());
    const std::string text(imported->text.begin(), imported->text.end());
    size_t start = 0;
    for (size_t k = 0; k < c.made_line; ++k) {
      start = text.find('\n', start) + 1;
    }
    const std::string line = text.substr(start, text.find('\n', start) - start);
    const size_t tilde = line.find("~~/X");
    ASSERT_NE(tilde, std::string::npos) << c.art << ": " << line;
    // The places count characters; this line's are all ASCII.
    const codes::SourcePosition place = imported->places->At(c.made_line, tilde);
    EXPECT_EQ(place.line, c.line) << c.art;
    EXPECT_EQ(place.column, c.column) << c.art;
    const codes::SourcePosition code = imported->places->At(c.made_line, tilde - 3);
    if (line.substr(tilde - 3, 1) == "~" && line[tilde - 2] != '~') {
      EXPECT_EQ(code, place) << c.art << ": the code before the tilde";
    }
  }
}

TEST(AnsiArtTest, ArtOfAnotherWidthIsRefused) {
  const Result<ImportedSource> imported = ImportAnsiArt(Bytes(WithSauce("art", "T", 132)));
  ASSERT_FALSE(imported);
  EXPECT_EQ(imported.error().message,
            "the art is 132 columns wide, by its SAUCE record; docshow shows art 80 columns wide");
}

TEST(AnsiArtTest, ArtBelowTheLastRowADocumentCouldHoldIsRefused) {
  EXPECT_FALSE(ImportAnsiArt(Bytes("\x1B[5000Bx")));
  EXPECT_TRUE(ImportAnsiArt(Bytes("\x1B[5000B")));  // nothing is written down there
}

}  // namespace
}  // namespace docshow::import
