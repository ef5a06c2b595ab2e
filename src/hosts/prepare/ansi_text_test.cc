/*
 * Runs a table of short document texts through ToAnsiText and compares the whole output, escape
 * sequences included, so a missing reset or a needless colour change fails too.
 */
#include "hosts/prepare/ansi_text.h"

#include <gtest/gtest.h>

#include <string>

namespace docshow::prepare {
namespace {

// The length comes from the view, so a zero byte would not cut the text short.
std::string Ansi(std::string_view text) {
  return ToAnsiText({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(AnsiTextTest, ColoursAndCharactersAsTheyShow) {
  const struct {
    const char* name;
    std::string text;
    std::string ansi;
  } cases[] = {
      {"the image's colour to start with", "hi\r\n", "\x1B[0;1;37;44mhi\x1B[0m\n"},
      {"a leading code", "~07a~4Eb\r\n", "\x1B[0;37;40ma\x1B[0;1;33;41mb\x1B[0m\n"},
      {"the colour carries to the next line", "~1Ca\r\n\r\nb\r\n",
       "\x1B[0;1;31;44ma\x1B[0m\n\n\x1B[0;1;31;44mb\x1B[0m\n"},
      {"blink", "~9Fx\r\n", "\x1B[0;1;5;37;44mx\x1B[0m\n"},
      {"codes left out, tildes and braces shown", "~#1~~ ~{x~/S~12\r\n",
       "\x1B[0;1;37;44m~ {x\x1B[0m\n"},
      {"the PC's symbols and letters", "\x01\x82\xCD\r\n", "\x1B[0;1;37;44m☺é═\x1B[0m\n"},
      {"hidden text as blanks", "a~/Ob~/Nc\r\n", "\x1B[0;1;37;44ma c\x1B[0m\n"},
  };
  // Each case starts afresh from the image's first colour, since ToAnsiText keeps nothing between
  // calls.
  for (const auto& c : cases) {
    EXPECT_EQ(Ansi(c.text), c.ansi) << c.name;
  }
}

}  // namespace
}  // namespace docshow::prepare
