/*
 * Compares the three key lookups with tables of expected BIOS codes: keys by name, characters
 * typed directly, and characters combined with a modifier. Both the expected and the actual key go
 * through Show, so a mismatch prints as two short hex pairs. The tables also hold the refusals,
 * where a lookup must give nullopt: unknown names, characters the keyboard does not type, and
 * combinations that report nothing.
 */
#include "hosts/keys/pc_keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace docshow::hosts {
namespace {

using platform::Key;

// Writes a key as character/scan in hex, so Esc is 1B/01. That is the reverse of the lookup
// table's order, which has the scan code in the high byte (011Bh). A missing key becomes a word
// that no hex pair can equal, so nullopt never passes for a key with code 00h.
std::string Show(const std::optional<Key>& key) {
  if (!key) {
    return "nothing";
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02X/%02X", key->character, key->scan);
  return text;
}

// The name may carry a prefix such as Alt-, which only labels the case for the reader: the
// modifier field is what reaches NamedKey, so the two must be kept in step by hand.
struct NamedCase {
  const char* name;
  Modifier modifier;
  std::optional<Key> expected;
};

// The refusals at the end come about in different ways. F13 matches no row; the empty name must
// not match the rows of typing keys, whose own name is empty; A is such a typing key and cannot be
// found by name; and Kp5 is found, but its Alt code is the one for nothing.
TEST(NamedKeyTest, GivesTheBiosCodes) {
  const NamedCase cases[] = {
      {"Esc", Modifier::kNone, Key{0x1B, 0x01}},
      {"Enter", Modifier::kNone, Key{0x0D, 0x1C}},
      {"Space", Modifier::kNone, Key{0x20, 0x39}},
      {"Tab", Modifier::kNone, Key{0x09, 0x0F}},
      {"Backspace", Modifier::kNone, Key{0x08, 0x0E}},
      {"Up", Modifier::kNone, Key{0x00, 0x48}},
      {"Down", Modifier::kNone, Key{0x00, 0x50}},
      {"Left", Modifier::kNone, Key{0x00, 0x4B}},
      {"Right", Modifier::kNone, Key{0x00, 0x4D}},
      {"Home", Modifier::kNone, Key{0x00, 0x47}},
      {"End", Modifier::kNone, Key{0x00, 0x4F}},
      {"PgUp", Modifier::kNone, Key{0x00, 0x49}},
      {"PgDn", Modifier::kNone, Key{0x00, 0x51}},
      {"Ins", Modifier::kNone, Key{0x00, 0x52}},
      {"Del", Modifier::kNone, Key{0x00, 0x53}},
      {"F1", Modifier::kNone, Key{0x00, 0x3B}},
      {"F5", Modifier::kNone, Key{0x00, 0x3F}},
      {"F10", Modifier::kNone, Key{0x00, 0x44}},
      {"F11", Modifier::kNone, Key{0x00, 0x85}},
      {"F12", Modifier::kNone, Key{0x00, 0x86}},
      {"Shift-F1", Modifier::kShift, Key{0x00, 0x54}},
      {"Shift-F10", Modifier::kShift, Key{0x00, 0x5D}},
      {"Ctrl-F1", Modifier::kCtrl, Key{0x00, 0x5E}},
      {"Ctrl-F10", Modifier::kCtrl, Key{0x00, 0x67}},
      {"Alt-F1", Modifier::kAlt, Key{0x00, 0x68}},
      {"Alt-F10", Modifier::kAlt, Key{0x00, 0x71}},
      {"Shift-F12", Modifier::kShift, Key{0x00, 0x88}},
      {"Alt-F11", Modifier::kAlt, Key{0x00, 0x8B}},
      {"Ctrl-Left", Modifier::kCtrl, Key{0x00, 0x73}},
      {"Ctrl-Right", Modifier::kCtrl, Key{0x00, 0x74}},
      {"Ctrl-End", Modifier::kCtrl, Key{0x00, 0x75}},
      {"Ctrl-PgDn", Modifier::kCtrl, Key{0x00, 0x76}},
      {"Ctrl-Home", Modifier::kCtrl, Key{0x00, 0x77}},
      {"Ctrl-PgUp", Modifier::kCtrl, Key{0x00, 0x84}},
      {"Shift-Up", Modifier::kShift, Key{0x00, 0x48}},  // grey keys ignore Shift
      {"Shift-Tab", Modifier::kShift, Key{0x00, 0x0F}},
      {"Ctrl-Enter", Modifier::kCtrl, Key{0x0A, 0x1C}},
      {"Ctrl-Backspace", Modifier::kCtrl, Key{0x7F, 0x0E}},
      {"Alt-Esc", Modifier::kAlt, Key{0x00, 0x01}},
      {"Kp0", Modifier::kNone, Key{'0', 0x52}},
      {"Kp1", Modifier::kNone, Key{'1', 0x4F}},
      {"Kp2", Modifier::kNone, Key{'2', 0x50}},
      {"Kp3", Modifier::kNone, Key{'3', 0x51}},
      {"Kp4", Modifier::kNone, Key{'4', 0x4B}},
      {"Kp5", Modifier::kNone, Key{'5', 0x4C}},
      {"Kp6", Modifier::kNone, Key{'6', 0x4D}},
      {"Kp7", Modifier::kNone, Key{'7', 0x47}},
      {"Kp8", Modifier::kNone, Key{'8', 0x48}},
      {"Kp9", Modifier::kNone, Key{'9', 0x49}},
      {"KpDot", Modifier::kNone, Key{'.', 0x53}},
      {"Shift-Kp8", Modifier::kShift, Key{0x00, 0x48}},
      // Names are matched without regard to case.
      {"pgdn", Modifier::kNone, Key{0x00, 0x51}},
      {"ESC", Modifier::kNone, Key{0x1B, 0x01}},
      {"kpdot", Modifier::kNone, Key{'.', 0x53}},
      // Unknown names and combinations the BIOS does not report.
      {"F13", Modifier::kNone, std::nullopt},
      {"Kp", Modifier::kNone, std::nullopt},
      {"", Modifier::kNone, std::nullopt},
      {"A", Modifier::kNone, std::nullopt},
      {"Alt-Kp5", Modifier::kAlt, std::nullopt},
  };
  for (const NamedCase& c : cases) {
    std::string name = c.name;
    // Cuts the label down to the bare key name, so Ctrl-PgDn looks up PgDn. With the prefix left
    // on, the lookup would find no row and give nullopt. Names without a dash pass whole.
    if (const size_t dash = name.find('-'); dash != std::string::npos) {
      name = name.substr(dash + 1);
    }
    EXPECT_EQ(Show(NamedKey(name, c.modifier)), Show(c.expected)) << c.name;
  }
}

struct CharacterCase {
  char character;
  std::optional<Key> expected;
};

// Digits and the point are on the main keyboard and on the keypad: '1' must give scan code 02h and
// not the 4Fh of Kp1, which holds because the main keyboard comes first in the table. LF is
// refused though Ctrl-Enter reports 0Ah, and 7Fh though Ctrl-Backspace does, since neither is
// typed by a key alone or with Shift.
TEST(CharacterKeyTest, TypesAsOnAUsKeyboard) {
  const CharacterCase cases[] = {
      {'a', Key{'a', 0x1E}},   {'A', Key{'A', 0x1E}},     {'z', Key{'z', 0x2C}},
      {'S', Key{'S', 0x1F}},   {'t', Key{'t', 0x14}},     {'1', Key{'1', 0x02}},
      {'0', Key{'0', 0x0B}},   {'!', Key{'!', 0x02}},     {'@', Key{'@', 0x03}},
      {')', Key{')', 0x0B}},   {'-', Key{'-', 0x0C}},     {'_', Key{'_', 0x0C}},
      {'=', Key{'=', 0x0D}},   {'+', Key{'+', 0x0D}},     {'[', Key{'[', 0x1A}},
      {'}', Key{'}', 0x1B}},   {';', Key{';', 0x27}},     {':', Key{':', 0x27}},
      {'\'', Key{'\'', 0x28}}, {'"', Key{'"', 0x28}},     {'`', Key{'`', 0x29}},
      {'~', Key{'~', 0x29}},   {'\\', Key{'\\', 0x2B}},   {'|', Key{'|', 0x2B}},
      {',', Key{',', 0x33}},   {'<', Key{'<', 0x33}},     {'.', Key{'.', 0x34}},
      {'>', Key{'>', 0x34}},   {'/', Key{'/', 0x35}},     {'?', Key{'?', 0x35}},
      {' ', Key{' ', 0x39}},   {'\r', Key{0x0D, 0x1C}},   {'\t', Key{0x09, 0x0F}},
      {'\b', Key{0x08, 0x0E}}, {'\x1b', Key{0x1B, 0x01}}, {'\n', std::nullopt},
      {'\0', std::nullopt},    {'\x7f', std::nullopt},    {'\x80', std::nullopt},
      {'\x01', std::nullopt},
  };
  for (const CharacterCase& c : cases) {
    // The step through unsigned char keeps 80h from printing as a negative number's long hex form
    // where char is signed.
    EXPECT_EQ(Show(CharacterKey(c.character)), Show(c.expected))
        << "character 0x" << std::hex << int{static_cast<unsigned char>(c.character)};
  }
}

struct ModifiedCase {
  char character;
  Modifier modifier;
  std::optional<Key> expected;
};

// Either case of a letter finds the same key, and Ctrl gives its place in the alphabet: s is the
// 19th letter, so 13h. Alt-9 is 00h with 80h, a real key though its character is zero. Ctrl with a
// space gives nothing, because this lookup skips named keys and Space is one; NamedKey does report
// that combination. With kNone the call gives what CharacterKey gives.
TEST(ModifiedCharacterKeyTest, GivesCtrlAltAndShiftCodes) {
  const ModifiedCase cases[] = {
      {'a', Modifier::kCtrl, Key{0x01, 0x1E}}, {'S', Modifier::kCtrl, Key{0x13, 0x1F}},
      {'s', Modifier::kCtrl, Key{0x13, 0x1F}}, {'z', Modifier::kCtrl, Key{0x1A, 0x2C}},
      {'S', Modifier::kAlt, Key{0x00, 0x1F}},  {'u', Modifier::kAlt, Key{0x00, 0x16}},
      {'1', Modifier::kAlt, Key{0x00, 0x78}},  {'9', Modifier::kAlt, Key{0x00, 0x80}},
      {'0', Modifier::kAlt, Key{0x00, 0x81}},  {'s', Modifier::kShift, Key{'S', 0x1F}},
      {'1', Modifier::kShift, Key{'!', 0x02}}, {'t', Modifier::kNone, Key{'t', 0x14}},
      {'[', Modifier::kCtrl, Key{0x1B, 0x1A}}, {'=', Modifier::kAlt, Key{0x00, 0x83}},
      {'1', Modifier::kCtrl, std::nullopt},    {';', Modifier::kCtrl, std::nullopt},
      {' ', Modifier::kCtrl, std::nullopt},    {'\n', Modifier::kAlt, std::nullopt},
  };
  for (const ModifiedCase& c : cases) {
    EXPECT_EQ(Show(ModifiedCharacterKey(c.character, c.modifier)), Show(c.expected))
        << "'" << c.character << "' with modifier " << static_cast<int>(c.modifier);
  }
}

}  // namespace
}  // namespace docshow::hosts
