/*
 * Checks ParseKeyScript from both sides: what scripts parse to, and which message a faulty script
 * gives. Accepted scripts are turned back into text by Render, so a table can compare a whole
 * parse as one short string. Since that text leaves out lines and columns, a separate test checks
 * the positions. Faulty scripts are compared with the complete message, which pins down the place,
 * the wording and the quoted item together.
 */
#include "hosts/player/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support/assert_ok.h"

namespace docshow::hosts {
namespace {

// A script in a compact form: "CC/SS" for a key, "[CC/SS CC/SS]" for keys typed ahead, "dump",
// "wait:N", separated by spaces.
std::string Render(const KeyScript& script) {
  std::string out;
  auto key_text = [](platform::Key key) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X/%02X", key.character, key.scan);
    return std::string(text);
  };
  for (const ScriptItem& item : script) {
    if (!out.empty()) {
      out += ' ';
    }
    switch (item.kind) {
      case ScriptItem::Kind::kKey:
        // at() throws if a key item should come without a key, where [0] would be undefined.
        out += key_text(item.keys.at(0));
        break;
      case ScriptItem::Kind::kTypeAhead:
        out += '[';
        for (size_t i = 0; i < item.keys.size(); ++i) {
          // The brackets show which keys were typed ahead together: [Up][Esc] gives [00/48]
          // [1B/01], not one group of two.
          out += (i > 0 ? " " : "") + key_text(item.keys[i]);
        }
        out += ']';
        break;
      case ScriptItem::Kind::kDump:
        out += "dump";
        break;
      case ScriptItem::Kind::kWait:
        out += "wait:" + std::to_string(item.ticks);
        break;
    }
  }
  return out;
}

// The expected text is in Render's form; an empty string means that the script gives no items.
struct ParseCase {
  const char* script;
  const char* expected;
};

TEST(ParseKeyScriptTest, ReadsEveryKindOfItem) {
  // The pairs are character code, then scan code. Keys without a character show 00, as 00/48 for
  // Up, and Ctrl-S gives 13/1F while S gives 53/1F: same scan code, other character. Single
  // letters keep their case; names and prefixes ignore it. [Down "ab" key:0:1] must give one item
  // with four keys, since quoted text is spread over its group.
  const ParseCase cases[] = {
      {"", ""},
      {"  \n\t ", ""},
      {"Esc Enter Space Tab Backspace", "1B/01 0D/1C 20/39 09/0F 08/0E"},
      {"Up Down Left Right Home End PgUp PgDn Ins Del",
       "00/48 00/50 00/4B 00/4D 00/47 00/4F 00/49 00/51 00/52 00/53"},
      {"F1 F10 F11 F12", "00/3B 00/44 00/85 00/86"},
      {"esc PGDN pgup f1", "1B/01 00/51 00/49 00/3B"},
      {"Shift-F1 Ctrl-F1 Alt-F1 Shift-Tab Ctrl-Right", "00/54 00/5E 00/68 00/0F 00/74"},
      {"ctrl-right ALT-F2", "00/74 00/69"},
      {"Ctrl-S Alt-U ctrl-s Alt-1 Shift-s", "13/1F 00/16 13/1F 00/78 53/1F"},
      {"Kp8 Kp0 KpDot kp5", "38/48 30/52 2E/53 35/4C"},
      {"t S 5", "74/14 53/1F 35/06"},
      {"key:00:51 KEY:1b:01 key:7:8", "00/51 1B/01 07/08"},
      {"\"Hi!\"", "48/23 69/17 21/02"},
      {"\"a b\"", "61/1E 20/39 62/30"},
      {R"("say \"x\" \\")", "73/1F 61/1E 79/15 20/39 22/28 78/2D 22/28 20/39 5C/2B"},
      {"\"\"", ""},
      {"dump DUMP", "dump dump"},
      {"wait:0 wait:40 Wait:4294967295", "wait:0 wait:40 wait:4294967295"},
      {"[ Down Down ]", "[00/50 00/50]"},
      {"[Down \"ab\" key:0:1]", "[00/50 61/1E 62/30 00/01]"},
      {"Down [Up][Esc] dump", "00/50 [00/48] [1B/01] dump"},
      {"S\nwait:8\r\n  Esc", "53/1F wait:8 1B/01"},
  };
  for (const ParseCase& c : cases) {
    const Result<KeyScript> parsed = ParseKeyScript(c.script);
    // Must stop the test on failure, because *parsed is read next.
    ASSERT_OK(parsed) << c.script;
    EXPECT_EQ(Render(*parsed), c.expected) << c.script;
  }
}

TEST(ParseKeyScriptTest, RemembersWhereEachItemStands) {
  // Down fills columns 1 to 4 and the quote stands at 7, so a and b are at 8 and 9: quoted
  // characters carry their own columns. After the newline the count restarts, the group stands at
  // its '[' in column 3, and wait:3 begins at 8.
  const Result<KeyScript> parsed = ParseKeyScript("Down  \"ab\"\n  [Up] wait:3");
  ASSERT_OK(parsed);
  // Keeps the loop below within the five expected entries.
  ASSERT_EQ(parsed->size(), 5u);
  const std::pair<int, int> expected[] = {{1, 1}, {1, 8}, {1, 9}, {2, 3}, {2, 8}};
  for (size_t i = 0; i < parsed->size(); ++i) {
    EXPECT_EQ((std::pair{(*parsed)[i].line, (*parsed)[i].column}), expected[i]) << "item " << i;
  }
}

struct ErrorCase {
  const char* script;
  const char* expected;  // the whole message
};

TEST(ParseKeyScriptTest, NamesThePlaceAndTheItemOfAnError) {
  // Several rows sit just past a limit: 4294967296 is one above the largest tick count, and
  // key:100:01 has one hex digit too many. A two-byte letter is refused at its first byte, here
  // column 5. An open quote or bracket is reported where it was opened, not at the end of the
  // script, while a bad escape is reported at its backslash.
  const ErrorCase cases[] = {
      {"Down Foo", "key script, line 1, column 6: unknown key \"Foo\""},
      {"Down\n  PageDown", "key script, line 2, column 3: unknown key \"PageDown\""},
      {"ab", "key script, line 1, column 1: unknown key \"ab\""},
      {"!", "key script, line 1, column 1: unknown key \"!\""},
      {"Ctrl-Alt-Del", "key script, line 1, column 1: unknown key \"Ctrl-Alt-Del\""},
      {"Ctrl-", "key script, line 1, column 1: unknown key \"Ctrl-\""},
      {"F13", "key script, line 1, column 1: unknown key \"F13\""},
      {"Alt-Kp5", "key script, line 1, column 1: the BIOS reports no key for \"Alt-Kp5\""},
      {"Esc Ctrl-1", "key script, line 1, column 5: the BIOS reports no key for \"Ctrl-1\""},
      {"key:100:01",
       "key script, line 1, column 1: bad raw key \"key:100:01\": key:CC:SS takes a character "
       "code and a scan code in hex"},
      {"key:0G:01",
       "key script, line 1, column 1: bad raw key \"key:0G:01\": key:CC:SS takes a character "
       "code and a scan code in hex"},
      {"key:01",
       "key script, line 1, column 1: bad raw key \"key:01\": key:CC:SS takes a "
       "character code and a scan code in hex"},
      {"wait:x",
       "key script, line 1, column 1: bad wait \"wait:x\": wait:N takes a count of ticks up to "
       "4294967295"},
      {"wait:-1",
       "key script, line 1, column 1: bad wait \"wait:-1\": wait:N takes a count of "
       "ticks up to 4294967295"},
      {"wait:4294967296",
       "key script, line 1, column 1: bad wait \"wait:4294967296\": wait:N "
       "takes a count of ticks up to 4294967295"},
      {"Up \"abc", "key script, line 1, column 4: quoted text without its closing '\"'"},
      {"\"ab\\", "key script, line 1, column 1: quoted text without its closing '\"'"},
      {"\"a\\nb\"",
       "key script, line 1, column 3: unknown escape '\\n' in quoted text (only \\\" and \\\\ "
       "are known)"},
      {"\"a\nb\"",
       "key script, line 1, column 3: no key types the character code 0Ah in "
       "quoted text"},
      {"\"caf\xC3\xA9\"",
       "key script, line 1, column 5: no key types the character code C3h in quoted text"},
      {"\"ab\"cd",
       "key script, line 1, column 5: white space must follow the closing '\"' of "
       "quoted text"},
      {"[Down", "key script, line 1, column 1: '[' without its ']'"},
      {"Down ]", "key script, line 1, column 6: ']' without its '['"},
      {"[ [Down] ]",
       "key script, line 1, column 3: '[' inside keys typed ahead: groups do not "
       "nest"},
      {"[ ]", "key script, line 1, column 1: no keys between '[' and ']'"},
      {"[Down dump]",
       "key script, line 1, column 7: \"dump\" cannot be typed ahead inside [ ... ]"},
      {"[wait:3 Up]",
       "key script, line 1, column 2: \"wait:3\" cannot be typed ahead inside [ ... ]"},
      {"[Up Bogus]", "key script, line 1, column 5: unknown key \"Bogus\""},
  };
  for (const ErrorCase& c : cases) {
    const Result<KeyScript> parsed = ParseKeyScript(c.script);
    // The message is built just when the assertion fails, that is when parsing succeeded, so
    // *parsed is then valid.
    ASSERT_FALSE(parsed.ok()) << c.script << " parsed as " << Render(*parsed);
    EXPECT_EQ(parsed.error().message, c.expected) << c.script;
  }
}

}  // namespace
}  // namespace docshow::hosts
