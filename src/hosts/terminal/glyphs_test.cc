/*
 * Checks which character each PC byte is shown as and which bytes are sent for it, under UTF-8,
 * plain ASCII and ISO-8859-1 locales. Each part sets its locale first, because both MakeGlyphTable
 * and EncodeGlyph consult it, and the Locale object restores the old one when its scope ends.
 */
#include "hosts/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace docshow::hosts {
namespace {

// Sets LC_CTYPE for the length of a test and puts the old one back.
class Locale {
 public:
  // The old name is copied into a string before the second call, since setlocale may overwrite the
  // storage it returned. If the new locale is missing, setlocale changes nothing and ok() is
  // false.
  explicit Locale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    ok_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~Locale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
  bool ok() const { return ok_; }

 private:
  std::string previous_;
  bool ok_ = false;
};

struct Case {
  uint8_t byte;
  char32_t shown;    // what MakeGlyphTable gives
  std::string sent;  // what EncodeGlyph sends
  bool line_drawing;
};

// The wanted locale must already be set, as the table is built here. What is sent is encoded from
// the table's own value, so both steps are tested together.
void ExpectGlyphs(const GlyphSet& set, const std::vector<Case>& cases, const char* name) {
  const GlyphTable table = MakeGlyphTable(set);
  for (const Case& test : cases) {
    EXPECT_EQ(table[test.byte], test.shown) << name << ": byte " << int{test.byte};
    const EncodedGlyph glyph = EncodeGlyph(table[test.byte], set);
    EXPECT_EQ(glyph.text(), test.sent) << name << ": byte " << int{test.byte};
    EXPECT_EQ(glyph.line_drawing, test.line_drawing) << name << ": byte " << int{test.byte};
  }
}

TEST(GlyphsTest, ShowsEachGlyphAsWellAsTheTerminalCan) {
  {
    Locale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    ExpectGlyphs({true, ""},
                 {{0x00, U' ', " ", false},
                  {'A', U'A', "A", false},
                  {0x01, U'☺', "\u263A", false},
                  {0x82, U'é', "\u00E9", false},
                  {0xDA, U'┌', "\u250C", false}},
                 "UTF-8");
  }
  {
    Locale ascii("C");
    ASSERT_TRUE(ascii.ok());
    ExpectGlyphs({false, ""},
                 {{0x01, U'o', "o", false},
                  {0x82, U'e', "e", false},
                  {0xDA, U'+', "+", false},
                  {0xCD, U'=', "=", false},
                  {0xB2, U'#', "#", false}},
                 "ASCII without line drawing");
    // C0h is a bottom left corner, which needs 'm'. The set lacks it, so this one byte falls back
    // to '+' while the others are drawn.
    ExpectGlyphs({false, "qxlk"},
                 {{0xDA, U'┌', "l", true},
                  {0xC9, U'╔', "l", true},
                  {0xCD, U'═', "q", true},
                  {0xC0, U'+', "+", false}},
                 "ASCII with some line drawing");
  }
  // This locale is tried last because GTEST_SKIP returns from the test; any checks after it would
  // be skipped as well.
  Locale latin1("C.ISO-8859-1");
  if (!latin1.ok()) {
    GTEST_SKIP() << "the locale C.ISO-8859-1 is not installed (scripts/setup installs it)";
  }
  ExpectGlyphs({false, "qxlkmj"},
               {{0x82, U'é', "\xE9", false},
                {0xF8, U'°', "\xB0", false},
                {0xDA, U'┌', "l", true},
                {0xE0, U'a', "a", false}},
               "ISO-8859-1");
}

TEST(GlyphsTest, TextOutsideTheScreenHasNoLineDrawing) {
  Locale ascii("C");
  const GlyphSet set{false, "qx"};
  // With "q" in the set the table keeps C4h as a line, which EncodeText must then replace with
  // '-'. The C locale lacks the accented letter 82h, so the table already holds 'e'.
  EXPECT_EQ(EncodeText("\xC4\xC4 ok \x82", MakeGlyphTable(set), set), "-- ok e");
}

}  // namespace
}  // namespace docshow::hosts
