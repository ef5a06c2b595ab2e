/*
 * Feeds source bytes to the conversion functions and checks the three things they give back: the
 * PC bytes, the error message and the record of positions and remarks. The table tests go through
 * Bytes() on the way in and Text() on the way out, so a mismatch prints as a string. The same kind
 * of bad character is tried both ways: without a record the conversion fails, with one it writes
 * '?' and goes on. Accents and symbols typed directly in the literals count on the compiler
 * encoding them as UTF-8.
 */
#include "hosts/prepare/source_text.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/assert_ok.h"

namespace docshow::prepare {
namespace {

// Converts char by char to uint8_t, so a byte such as 0x82 keeps its value even where char is
// signed.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Several cases turn on whether the whole text is well-formed UTF-8. In "\x82 é" the stray byte
// rules that out, yet é still becomes 0x82 because it has a PC glyph; CD BB beside the malformed
// C8 CD decodes to a character without one, so its two bytes stay.
TEST(ConvertSourceText, Converts) {
  const SourceTextOptions keep{.keep_tabs = true};
  // Padding runs until the converted line's length is a multiple of 4: "ab\tc\td" gets two spaces
  // after ab (length 4) and three after c (length 8).
  const SourceTextOptions four{.tab_width = 4};
  const struct {
    const char* name;
    // Built from a plain literal, which ends at its first zero byte; a case with a NUL inside
    // would need an explicit length.
    std::string source;
    SourceTextOptions options;
    std::string expected;
  } cases[] = {
      {"LF lines", "a\nb\n", {}, "a\r\nb\r\n"},
      {"CR LF lines", "a\r\nb\r\n", {}, "a\r\nb\r\n"},
      {"lone CR ends a line", "a\rb\r", {}, "a\r\nb\r\n"},
      {"CR before CR LF: two line ends", "a\r\r\nb\n", {}, "a\r\n\r\nb\r\n"},
      {"LF CR: two line ends", "a\n\rb", {}, "a\r\n\r\nb\r\n"},
      {"missing final line end", "a\nb", {}, "a\r\nb\r\n"},
      {"empty text", "", {}, ""},
      {"one empty line", "\n", {}, "\r\n"},
      {"empty lines kept", "\n\n\nx\n\n", {}, "\r\n\r\n\r\nx\r\n\r\n"},
      {"byte order mark dropped", "\xEF\xBB\xBFhi\n", {}, "hi\r\n"},
      {"DOS end-of-file mark dropped", "hi\r\n\x1A", {}, "hi\r\n"},
      {"end-of-file mark inside kept",
       "a\x1A"
       "b\n",
       {},
       "a\x1A"
       "b\r\n"},
      {"UTF-8 accents", "café naïve Ärger ß\n", {}, "caf\x82 na\x8Bve \x8Erger \xE1\r\n"},
      {"UTF-8 box drawing and shades",
       "╔═╗│└┘░▒▓█▀▄\n",
       {},
       "\xC9\xCD\xBB\xB3\xC0\xD9\xB0\xB1\xB2\xDB\xDF\xDC\r\n"},
      {"no-break space",
       "a\u00A0b\n",
       {},
       "a\xFF"
       "b\r\n"},
      {"PC text that is not UTF-8 kept",
       "\xC9\xCD\xBB \x82t\x82\n",
       {},
       "\xC9\xCD\xBB \x82t\x82\r\n"},
      {"PC text that looks like UTF-8 in part kept",
       "\xCD\xBB\n\xC8\xCD\xBC\n",
       {},
       "\xCD\xBB\r\n\xC8\xCD\xBC\r\n"},
      {"UTF-8 beside a stray PC byte still converted", "\x82 é\n", {}, "\x82 \x82\r\n"},
      {"truncated sequence kept", "a\xE2\x94", {}, "a\xE2\x94\r\n"},
      {"overlong form kept", "\xC0\xAF\n", {}, "\xC0\xAF\r\n"},
      {"overlong three-byte form kept", "\xE0\x83\xA9\n", {}, "\xE0\x83\xA9\r\n"},
      {"surrogate kept", "\xED\xA0\x80\n", {}, "\xED\xA0\x80\r\n"},
      {"beyond U+10FFFF kept", "\xF4\x90\x80\x80\n", {}, "\xF4\x90\x80\x80\r\n"},
      {"control characters kept", "\x01\x0C\x1B\x7F\n", {}, "\x01\x0C\x1B\x7F\r\n"},
      {"the PC's symbols become their bytes",
       "►▲▼◄♥♦♣♠•☺☻→←↑↓↕↔⌂♫☼§¶‼▬↨∟◘♂♀\n",
       {},
       "\x10\x1E\x1F\x11\x03\x04\x05\x06\x07\x01\x02\x1A\x1B\x18\x19\x12\x1D\x7F"
       "\x0E\x0F\x15\x14\x13\x16\x17\x1C\x08\x0B\x0C\r\n"},
      {"○ is the tab byte, not expanded", "a○b\n", {}, "a\tb\r\n"},
      {"PC symbols in a text that is not UTF-8 are PC text",
       "\x82 \xE2\x98\xBA\n",
       {},
       "\x82 \xE2\x98\xBA\r\n"},
      {"tab to column 8", "a\tb\n", {}, "a       b\r\n"},
      {"tab at a stop takes 8", "12345678\tx\n", {}, "12345678        x\r\n"},
      {"tabs in a row", "\t\tx\n", {}, std::string(16, ' ') + "x\r\n"},
      {"tab after a UTF-8 character", "é\tx\n", {}, "\x82       x\r\n"},
      {"tab counts tilde codes as columns", "~1F\tx\n", {}, "~1F     x\r\n"},
      {"tab stops every 4", "ab\tc\td\n", four, "ab  c   d\r\n"},
      {"tabs kept", "a\tb\t\n", keep, "a\tb\t\r\n"},
  };
  for (const auto& c : cases) {
    Result<std::vector<uint8_t>> text = ConvertSourceText(Bytes(c.source), c.options);
    ASSERT_OK(text) << c.name;
    EXPECT_EQ(Text(*text), c.expected) << c.name;
  }
}

TEST(ConvertSourceText, NamesLineAndColumnOfACharacterWithoutAPcGlyph) {
  const struct {
    const char* name;
    std::string source;
    std::string message;
  } cases[] = {
      {"euro sign", "first\nab€d\n",
       "line 2, column 3: U+20AC '€' has no character in the PC character set (code page 437)"},
      {"columns count characters", "ééé😀\n", "line 1, column 4: U+1F600 '😀'"},
      {"a tab is one column", "\t€\n", "line 1, column 2: U+20AC '€'"},
      {"lines end at a lone CR too", "a\rb\r\nc\n€", "line 4, column 1: U+20AC"},
      {"the PC's carriage return", "ab♪\n",
       "line 1, column 3: '♪' is the PC's carriage return, which ends a line"},
      {"the PC's line feed", "◙\n",
       "line 1, column 1: '◙' is the PC's line feed, which ends a line"},
  };
  for (const auto& c : cases) {
    Result<std::vector<uint8_t>> text = ConvertSourceText(Bytes(c.source));
    // Leaves the test at once on a conversion that succeeded, as the next line reads the error.
    ASSERT_FALSE(text.ok()) << c.name;
    // Compares only as much as the case spells out, since the message can go on, for instance with
    // what --translit would write for the euro.
    EXPECT_EQ(text.error().message.substr(0, c.message.size()), c.message) << c.name;
  }
}

// A title keeps its tab as one byte instead of expanding it, and its errors name a column but no
// line, because the line number is added only by the conversion of whole texts.
TEST(ConvertLineText, ConvertsCharactersOfOneLine) {
  Result<std::vector<uint8_t>> title = ConvertLineText("Über\tall");
  ASSERT_OK(title);
  EXPECT_EQ(Text(*title),
            "\x9A"
            "ber\tall");

  Result<std::vector<uint8_t>> euro = ConvertLineText("a€");
  ASSERT_FALSE(euro.ok());
  // The first 18 characters reach just past the opening quote, leaving out the character itself
  // and the rest of the message.
  EXPECT_EQ(euro.error().message.substr(0, 18), "column 2: U+20AC '");

  for (const char* broken : {"a\nb", "a\rb"}) {
    EXPECT_FALSE(ConvertLineText(broken).ok()) << broken;
  }
}

TEST(ConvertSourceText, RecordsWhereEachByteCameFrom) {
  // A tab expanded to 8 columns, a two-byte and a three-byte UTF-8 character, a lone CR line end.
  ConversionRecord record;
  // Passing a record picks the overload that returns the bytes themselves rather than a Result, so
  // there is no failure to check first.
  const std::vector<uint8_t> text =
      ConvertSourceText(Bytes("\tx\xC3\xBC~1\r\xE2\x95\x90~~\n"), {}, record);
  EXPECT_EQ(Text(text), "        x\x81~1\r\n\xCD~~\r\n");
  const struct {
    // These count from 0, while the expected position counts from 1. In the first line the tab
    // fills bytes 0 to 7, x is byte 8 and ü, two bytes in the source, is byte 9 at column 3. Byte
    // 12 is the CR, which takes the column after the last character, 6.
    size_t line, byte;
    codes::SourcePosition expected;
  } cases[] = {
      {0, 0, {1, 1}}, {0, 7, {1, 1}},  // every space of the tab is the tab
      {0, 8, {1, 2}}, {0, 9, {1, 3}}, {0, 10, {1, 4}}, {0, 12, {1, 6}},  // the end of the line
      {1, 1, {2, 2}}, {1, 2, {2, 3}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(record.positions.At(test.line, test.byte), test.expected)
        << test.line << ":" << test.byte;
  }
  EXPECT_TRUE(record.unmappable.empty());
}

TEST(ConvertSourceText, RecordsEveryUnmappableCharacterAndGoesOn) {
  ConversionRecord record;
  const std::vector<uint8_t> text =
      ConvertSourceText(Bytes("a\xE2\x82\xAC\nok \xF0\x9F\x98\x80!\n"), {}, record);
  EXPECT_EQ(Text(text), "a?\r\nok ?!\r\n");
  // Must stop the test on a wrong count, since both elements are read by index below.
  ASSERT_EQ(record.unmappable.size(), 2u);
  EXPECT_EQ(record.unmappable[1].position, (codes::SourcePosition{2, 4}));
  // The words of make's own error.
  const Result<std::vector<uint8_t>> failed = ConvertSourceText(Bytes("a\xE2\x82\xAC\n"));
  ASSERT_FALSE(failed.ok());
  // The recorded message carries no place, which is held apart in the position; the failing call
  // puts the same place in front of the same words.
  EXPECT_EQ(failed.error().message, "line 1, column 2: " + record.unmappable[0].message);
}

TEST(ConvertSourceText, NotesThatTheTabSymbolComesBackAsATab) {
  ConversionRecord record;
  // Tabs expand under the default options, yet this one stays a single byte: expansion looks for
  // tab bytes in the source, and ○ becomes 09h only after that check.
  EXPECT_EQ(Text(ConvertSourceText(Bytes("x\n ○\n"), {}, record)), "x\r\n \t\r\n");
  ASSERT_EQ(record.notes.size(), 1u);
  EXPECT_EQ(record.notes[0].position, (codes::SourcePosition{2, 2}));
  EXPECT_NE(record.notes[0].message.find("writes back as a tab"), std::string::npos);
}

}  // namespace
}  // namespace docshow::prepare
