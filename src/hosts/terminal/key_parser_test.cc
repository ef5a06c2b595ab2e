/*
 * Runs tables of terminal bytes through KeyParser and compares the keys that come out with the
 * expected character and scan codes. A table row goes through Parse, which gives it a parser of
 * its own, feeds its chunks in order and, where the row asks for it, ends with the timeout. The
 * tests cover whole keys, keys cut between reads, what a lone ESC turns into, and input that
 * yields no key. A mismatch prints both key lists through Describe, under the row's name.
 */
#include "hosts/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hosts/keys/pc_keyboard.h"

namespace docshow::hosts {
namespace {

using platform::Key;

// Writes the keys as character/scan in hex, so that Up reads " 00/48". The leading space separates
// the items and sets the list off from "got" and "want" in the message; an empty list gives "
// (none)" rather than nothing.
std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    char item[16];
    std::snprintf(item, sizeof item, " %02X/%02X", key.character, key.scan);
    text += item;
  }
  return text.empty() ? " (none)" : text;
}

// The tables fill this by position, so a reordered or inserted field changes what their rows mean.
struct Case {
  const char* name;
  // A std::string made from a literal stops at the first NUL, so a chunk holding a NUL byte has to
  // be built by length.
  std::vector<std::string> chunks;  // bytes as separate reads
  bool timeout;                     // the ESC timeout runs after the last chunk
  std::vector<Key> expected;        // character code / scan code as the BIOS reports them
};

// A new parser for each call keeps bytes left pending by one row from reaching the next. Keys from
// all the chunks collect in one vector: {"\x1b", "[A"} adds nothing after the first Feed and Up
// after the second.
std::vector<Key> Parse(const Case& test) {
  KeyParser parser;
  std::vector<Key> keys;
  for (const std::string& chunk : test.chunks) {
    parser.Feed(chunk, keys);
  }
  // Without the timeout, bytes still waiting at the end show up as missing keys, so a row with
  // false also checks that its last key does not depend on the timeout.
  if (test.timeout) {
    parser.Timeout(keys);
  }
  return keys;
}

constexpr Key kEscKey{0x1B, 0x01};
// Character code 0 marks a key that has no character, so the scan code alone names it: Up is
// 00/48, while the keypad's 8 has the same scan code but carries '8'.
constexpr Key kUp{0x00, 0x48};
constexpr Key kDown{0x00, 0x50};
constexpr Key kLeft{0x00, 0x4B};
constexpr Key kRight{0x00, 0x4D};
constexpr Key kHome{0x00, 0x47};
constexpr Key kEnd{0x00, 0x4F};
constexpr Key kPgUp{0x00, 0x49};
constexpr Key kPgDn{0x00, 0x51};
constexpr Key kIns{0x00, 0x52};
constexpr Key kDel{0x00, 0x53};

// Rows here arrive as one chunk with no timeout, so a complete sequence must give its key at once.
// Sequences set back to back check that decoding one takes exactly its own bytes. The alt-digit
// literal is in two parts because "\x1b1" would be read as a single hex escape.
TEST(KeyParserTest, DecodesEveryKindOfKey) {
  const std::vector<Case> cases = {
      // Plain characters and the control keys.
      {"letters", {"aZ"}, false, {{0x61, 0x1E}, {0x5A, 0x2C}}},
      {"digit and punctuation", {"1!"}, false, {{0x31, 0x02}, {0x21, 0x02}}},
      {"space", {" "}, false, {{0x20, 0x39}}},
      {"enter", {"\r"}, false, {{0x0D, 0x1C}}},
      {"tab", {"\t"}, false, {{0x09, 0x0F}}},
      {"backspace as DEL", {"\x7f"}, false, {{0x08, 0x0E}}},
      {"backspace as BS", {"\x08"}, false, {{0x08, 0x0E}}},
      {"ctrl-letters",
       {"\x13\x15\x14\x01"},
       false,
       {{0x13, 0x1F}, {0x15, 0x16}, {0x14, 0x14}, {0x01, 0x1E}}},
      {"ctrl-j", {"\n"}, false, {{0x0A, 0x24}}},
      // Cursor keys in normal and application mode.
      {"arrows", {"\x1b[A\x1b[B\x1b[D\x1b[C"}, false, {kUp, kDown, kLeft, kRight}},
      {"arrows in application mode",
       {"\x1bOA\x1bOB\x1bOD\x1bOC"},
       false,
       {kUp, kDown, kLeft, kRight}},
      {"home and end, xterm", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, false, {kHome, kEnd, kHome, kEnd}},
      {"home and end, vt220 and rxvt",
       {"\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
       false,
       {kHome, kEnd, kHome, kEnd}},
      {"editing keys", {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, false, {kIns, kDel, kPgUp, kPgDn}},
      // Function keys in their common forms.
      {"F1-F4, SS3",
       {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
       false,
       {{0, 0x3B}, {0, 0x3C}, {0, 0x3D}, {0, 0x3E}}},
      {"F1-F4, vt220",
       {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"},
       false,
       {{0, 0x3B}, {0, 0x3C}, {0, 0x3D}, {0, 0x3E}}},
      {"F1 and F5, Linux console", {"\x1b[[A\x1b[[E"}, false, {{0, 0x3B}, {0, 0x3F}}},
      {"F5-F10",
       {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
       false,
       {{0, 0x3F}, {0, 0x40}, {0, 0x41}, {0, 0x42}, {0, 0x43}, {0, 0x44}}},
      {"F11 and F12", {"\x1b[23~\x1b[24~"}, false, {*NamedKey("F11"), *NamedKey("F12")}},
      // Modifiers on named keys: xterm's parameter 2 is Shift, 3 Alt, 5 Ctrl.
      {"ctrl-right, ctrl-left", {"\x1b[1;5C\x1b[1;5D"}, false, {{0, 0x74}, {0, 0x73}}},
      {"shift-F1, ctrl-F1, alt-F1",
       {"\x1b[1;2P\x1b[1;5P\x1b[1;3P"},
       false,
       {{0, 0x54}, {0, 0x5E}, {0, 0x68}}},
      {"ctrl-F5", {"\x1b[15;5~"}, false, {{0, 0x62}}},
      {"ctrl-PgDn", {"\x1b[6;5~"}, false, {*NamedKey("PgDn", Modifier::kCtrl)}},
      {"shift-tab", {"\x1b[Z"}, false, {*NamedKey("Tab", Modifier::kShift)}},
      // The keypad where the terminal reports it (application keypad mode).
      {"keypad digits", {"\x1bOx\x1bOr\x1bOp"}, false, {{'8', 0x48}, {'2', 0x50}, {'0', 0x52}}},
      {"keypad point and enter", {"\x1bOn\x1bOM"}, false, {{'.', 0x53}, {0x0D, 0x1C}}},
      // Alt as an ESC prefix.
      {"alt-s and alt-u", {"\x1bs\x1bU"}, false, {{0x00, 0x1F}, {0x00, 0x16}}},
      {"alt-digit",
       {"\x1b"
        "1"},
       false,
       {{0x00, 0x78}}},
      // UTF-8 characters that the PC has glyphs for.
      {"e acute", {"\xc3\xa9"}, false, {{0x82, 0x00}}},
      {"box corner", {"\xe2\x94\x8c"}, false, {{0xDA, 0x00}}},
  };
  for (const Case& test : cases) {
    const std::vector<Key> keys = Parse(test);
    // EXPECT_EQ rather than ASSERT_EQ lets the remaining rows run after a mismatch.
    EXPECT_EQ(keys, test.expected)
        << test.name << ": got" << Describe(keys) << ", want" << Describe(test.expected);
  }
}

// In the last row the first chunk completes only the letter a; "Bb" then finishes Down and adds b,
// so keys come in the order of their bytes even across a cut.
TEST(KeyParserTest, WaitsForTheRestOfASplitSequence) {
  const std::vector<Case> cases = {
      {"CSI split after ESC", {"\x1b", "[A"}, false, {kUp}},
      {"CSI split after the bracket", {"\x1b[", "6~"}, false, {kPgDn}},
      {"CSI split in the parameters", {"\x1b[1;", "5C"}, false, {{0, 0x74}}},
      {"SS3 split", {"\x1bO", "P"}, false, {{0, 0x3B}}},
      {"one byte at a time", {"\x1b", "[", "1", "5", "~"}, false, {{0, 0x3F}}},
      {"UTF-8 split", {"\xc3", "\xa9"}, false, {{0x82, 0x00}}},
      {"key before and after", {"a\x1b[", "Bb"}, false, {{0x61, 0x1E}, kDown, {0x62, 0x30}}},
  };
  for (const Case& test : cases) {
    const std::vector<Key> keys = Parse(test);
    EXPECT_EQ(keys, test.expected)
        << test.name << ": got" << Describe(keys) << ", want" << Describe(test.expected);
  }
}

// The first part drives a parser by hand, because Pending() has to be seen both before and after
// Timeout() and Parse returns only the keys.
TEST(KeyParserTest, DecidesALoneEscByTheTimeout) {
  KeyParser parser;
  std::vector<Key> esc;
  parser.Feed("\x1b", esc);
  EXPECT_TRUE(esc.empty()) << "a lone ESC may start a sequence";
  EXPECT_TRUE(parser.Pending());
  parser.Timeout(esc);
  EXPECT_EQ(esc, std::vector<Key>{kEscKey});
  EXPECT_FALSE(parser.Pending());

  // In "\x1b\x1b" the second ESC settles the first as Esc and the timeout settles the second,
  // hence two keys. With "[A" behind them the second ESC opens the arrow sequence, so Esc and Up
  // come without a timeout.
  const std::vector<Case> cases = {
      {"ESC, then a key after the timeout", {"\x1b"}, true, {kEscKey}},
      {"ESC ESC is Esc, then a pending ESC", {"\x1b\x1b"}, true, {kEscKey, kEscKey}},
      {"ESC before an arrow", {"\x1b\x1b[A"}, false, {kEscKey, kUp}},
      {"alt-O looks like SS3 until the timeout",
       {"\x1bO"},
       true,
       {*ModifiedCharacterKey('O', Modifier::kAlt)}},
      {"ESC before Enter", {"\x1b\r"}, false, {kEscKey, {0x0D, 0x1C}}},
      {"a cut sequence is dropped", {"\x1b[1;"}, true, {}},
  };
  for (const Case& test : cases) {
    const std::vector<Key> keys = Parse(test);
    EXPECT_EQ(keys, test.expected)
        << test.name << ": got" << Describe(keys) << ", want" << Describe(test.expected);
  }
}

// A key after the junk shows where decoding resumes. In "\x1b[1\x01" the control byte cannot
// belong to the sequence, so it breaks it off and still counts as Ctrl-A. E0 83 A9 would compute
// to U+00E9, but in three bytes where two suffice, so it gives no key.
TEST(KeyParserTest, DropsWhatIsNoKey) {
  const std::vector<Case> cases = {
      {"unknown CSI final", {"\x1b[5Xa"}, false, {{0x61, 0x1E}}},
      {"unknown tilde code", {"\x1b[99~a"}, false, {{0x61, 0x1E}}},
      {"mouse and device reports", {"\x1b[<0;1;2M\x1b[?1;2ca"}, false, {{0x61, 0x1E}}},
      {"bracketed paste marks", {"\x1b[200~a\x1b[201~"}, false, {{0x61, 0x1E}}},
      {"broken sequence, then a key", {"\x1b[1\x01"}, false, {{0x01, 0x1E}}},
      {"invalid UTF-8", {"\xff\x80z"}, false, {{0x7A, 0x2C}}},
      {"overlong UTF-8 for e acute dropped", {"\xe0\x83\xa9z"}, false, {{0x7A, 0x2C}}},
      {"a character the PC has no glyph for", {"\xe2\x82\xac"}, false, {}},
      {"NUL", {std::string(1, '\0')}, false, {}},
      {"runaway parameters", {"\x1b[" + std::string(40, '1') + "~b"}, false, {{0x62, 0x30}}},
  };
  for (const Case& test : cases) {
    const std::vector<Key> keys = Parse(test);
    EXPECT_EQ(keys, test.expected)
        << test.name << ": got" << Describe(keys) << ", want" << Describe(test.expected);
  }
}

}  // namespace
}  // namespace docshow::hosts
