/*
 * Runs short texts in several character sets through iconv to UTF-8, checks the place and reason
 * given for broken ones, and tries single characters for their nearest PC text.
 */
#include "hosts/import/text_encoding.h"

#include <gtest/gtest.h>

#include "test_support/text_bytes.h"

namespace docshow::import {
namespace {

using docshow::testing::Bytes;

TEST(TextEncodingTest, ReadsTheCharacterSetsByName) {
  const struct {
    const char* encoding;
    std::string_view source;
    std::string_view utf8;
  } cases[] = {
      {"latin1", "Caf\xE9 cr\xE8me\n", "Café crème\n"},
      {"ISO-8859-1",
       "\xDC"
       "ber",
       "Über"},
      {"cp1252", "\x93quoted\x94 \x96 \x80", "“quoted” – €"},
      {"cp850", "\x82t\x82 \xD2", "été Ê"},
      {"cp437", "\xC9\xCD\xBB \x82", "╔═╗ é"},
      {"utf-8",
       "\xEF\xBB\xBF"
       "é",
       "\xEF\xBB\xBF"
       "é"},  // the mark stays for make to drop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    // DecodeToUtf8 asks for an encoding that KnowsEncoding accepts, so the row stops here if iconv
    // lacks the set.
    ASSERT_TRUE(KnowsEncoding(c.encoding));
    const Result<std::vector<uint8_t>> utf8 = DecodeToUtf8(Bytes(c.source), c.encoding);
    ASSERT_TRUE(utf8) << utf8.error().message;
    EXPECT_EQ(std::string(utf8->begin(), utf8->end()), c.utf8);
  }
  EXPECT_FALSE(KnowsEncoding("no-such-set"));
}

// In the first text CR LF ends one line, and a and b move the column from 1 to 3: 2:3. In the
// second the lone CR and the LF each end a line, and the two bytes of ç count as one column, so ç
// and c give 3:3. There C3h opens a character whose second byte never comes, hence the other
// wording.
TEST(TextEncodingTest, ABrokenTextNamesLineAndColumn) {
  const struct {
    const char* encoding;
    std::string_view source;
    std::string message;
  } cases[] = {
      {"utf-8", "ok\r\nab\xFF", "2:3: byte FFh is no character of utf-8"},
      {"utf-8", "a\rb\nçc\xC3", "3:3: the text ends inside a character of utf-8"},
  };
  for (const auto& c : cases) {
    const Result<std::vector<uint8_t>> utf8 = DecodeToUtf8(Bytes(c.source), c.encoding);
    ASSERT_FALSE(utf8) << c.message;
    EXPECT_EQ(utf8.error().message, c.message);
  }
}

// Only stand-ins that iconv gives in every locale: others (ł as l) come from the locale's tables.
TEST(TextEncodingTest, TransliteratesToTheNearestPcText) {
  // The two dashes are answered before iconv is asked, which would make the em dash two hyphens.
  // The last two characters have no near PC text, and a bare '?' from iconv counts as none.
  const struct {
    char32_t code_point;
    std::optional<std::string> pc;
  } cases[] = {
      {U'–', "-"},  {U'—', "-"},           {U'…', "..."},        {U'“', "\""},   {U'”', "\""},
      {U'‘', "'"},  {U'’', "'"},           {U'€', "EUR"},        {U'™', "(TM)"}, {U'œ', "oe"},
      {U'⇒', "=>"}, {U'😀', std::nullopt}, {U'☃', std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TransliterateToPc(c.code_point), c.pc) << "U+" << std::hex << uint32_t{c.code_point};
  }
}

}  // namespace
}  // namespace docshow::import
