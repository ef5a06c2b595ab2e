/*
 * Turns the text of a key script into a list of ScriptItems, or into an error naming line and
 * column. Parser walks the text once from left to right: Parse looks at the first character of an
 * item and takes the bracket, quoted-text or word branch. ReadQuotedText and ParseWord report
 * failure by returning false once the message is in error_, which Parse then returns; the first
 * error ends the parse. Keys inside [ ... ] gather in one open group instead of becoming items of
 * their own.
 */
#include "hosts/player/key_script.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "hosts/keys/pc_keyboard.h"
#include "image/format.h"

namespace docshow::hosts {
namespace {

using platform::Key;

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// may give for bytes from 80h up.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

// A character as a message shows it: itself when printable, else its code.
std::string Describe(char c) {
  const auto byte = static_cast<unsigned char>(c);
  char text[16];
  if (byte >= 0x21 && byte <= 0x7E) {
    std::snprintf(text, sizeof text, "'%c'", c);
  } else {
    std::snprintf(text, sizeof text, "code %02Xh", byte);
  }
  return text;
}

// Parses 1 or 2 hex digits.
std::optional<uint8_t> ParseHexByte(std::string_view digits) {
  // At most two digits keep the value within FFh, so the cast below loses nothing.
  if (digits.empty() || digits.size() > 2) {
    return std::nullopt;
  }
  unsigned value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // Parsing must reach the end of the text: 0G stops after the 0 and is refused.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return static_cast<uint8_t>(value);
}

std::optional<uint32_t> ParseTicks(std::string_view digits) {
  if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0]))) {
    return std::nullopt;
  }
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // 4294967296 fails as out of range, and 3x because the x is left over.
  if (error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

// Good for one Parse call, since the position is not set back. It holds a view, so the script text
// must outlive it.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<KeyScript> Parse() {
    KeyScript items;
    std::optional<ScriptItem> group;  // the [ ... ] being read
    // Space is skipped before the end is tested, so trailing white space does not start an item.
    for (SkipSpace(); !AtEnd(); SkipSpace()) {
      ScriptItem at = Here();
      const char c = Peek();
      if (c == '[') {
        if (group) {
          return Fail(at, "'[' inside keys typed ahead: groups do not nest");
        }
        Advance();
        at.kind = ScriptItem::Kind::kTypeAhead;
        // The group keeps the place of its '[', where a missing ']' or an empty group is reported.
        group = at;
      } else if (c == ']') {
        if (!group) {
          return Fail(at, "']' without its '['");
        }
        // [ "" ] ends here too, because empty quoted text adds no key.
        if (group->keys.empty()) {
          return Fail(*group, "no keys between '[' and ']'");
        }
        Advance();
        items.push_back(*std::move(group));
        // Moving from the optional leaves it engaged; without the reset the next '[' would count
        // as nested.
        group.reset();
      } else if (c == '"') {
        std::vector<ScriptItem> typed;
        if (!ReadQuotedText(typed)) {
          return *error_;
        }
        // Each typed item carries exactly one key, so front() is valid; inside a group the
        // character's own position is dropped.
        for (ScriptItem& item : typed) {
          if (group) {
            group->keys.push_back(item.keys.front());
          } else {
            items.push_back(std::move(item));
          }
        }
      } else {
        const std::string_view word = ReadWord();
        if (!ParseWord(word, at)) {
          return *error_;
        }
        if (!group) {
          items.push_back(std::move(at));
        } else if (at.kind == ScriptItem::Kind::kKey) {
          group->keys.push_back(at.keys.front());
        } else {
          return Fail(at, "\"" + std::string(word) + "\" cannot be typed ahead inside [ ... ]");
        }
      }
    }
    if (group) {
      return Fail(*group, "'[' without its ']'");
    }
    return items;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  // The one place where the position moves, so line and column stay in step with it. Columns count
  // bytes, and the caller must not be at the end.
  void Advance() {
    if (text_[pos_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++pos_;
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) {
      Advance();
    }
  }
  ScriptItem Here() const {
    ScriptItem item;
    item.line = line_;
    item.column = column_;
    return item;
  }

  // `what` may hold the script's own bytes: shown as \xHH where they are not printable ASCII, so
  // that a message never makes the terminal do something.
  Error Fail(const ScriptItem& at, const std::string& what) {
    error_ = Error{"key script, line " + std::to_string(at.line) + ", column " +
                   std::to_string(at.column) + ": " + image::PrintableAscii(what)};
    return *error_;
  }

  // A word runs to white space or a bracket, so that "[Down" and "Down]" need no spaces.
  std::string_view ReadWord() {
    // A double quote does not end a word: ab"c" is one word, and quoted text begins just at the
    // start of an item.
    const size_t start = pos_;
    while (!AtEnd() && !IsSpace(Peek()) && Peek() != '[' && Peek() != ']') {
      Advance();
    }
    return text_.substr(start, pos_ - start);
  }

  // Reads "text" into one key item per character.
  bool ReadQuotedText(std::vector<ScriptItem>& typed) {
    const ScriptItem start = Here();
    Advance();
    while (true) {
      if (AtEnd()) {
        Fail(start, "quoted text without its closing '\"'");
        return false;
      }
      // Taken before an escape is read, so the item for \" stands at its backslash.
      ScriptItem item = Here();
      char c = Peek();
      if (c == '"') {
        Advance();
        break;
      }
      if (c == '\\') {
        Advance();
        if (AtEnd()) {
          Fail(start, "quoted text without its closing '\"'");
          return false;
        }
        c = Peek();
        if (c != '"' && c != '\\') {
          Fail(item, "unknown escape '\\" + std::string(1, c) +
                         "' in quoted text (only \\\" and \\\\ are known)");
          return false;
        }
      }
      const std::optional<Key> key = CharacterKey(c);
      if (!key) {
        Fail(item, "no key types the character " + Describe(c) + " in quoted text");
        return false;
      }
      Advance();
      item.keys.push_back(*key);
      typed.push_back(std::move(item));
    }
    // A ']' may follow directly, as in ["ab"], but a '[' may not, unlike after a plain word.
    if (!AtEnd() && !IsSpace(Peek()) && Peek() != ']') {
      Fail(Here(), "white space must follow the closing '\"' of quoted text");
      return false;
    }
    return true;
  }

  // Fills `item` from a word that is not quoted text or a bracket.
  bool ParseWord(std::string_view word, ScriptItem& item) {
    // Keywords are matched in the lower-cased copy, but values are cut from the word itself; both
    // have the same length, so offsets agree.
    const std::string lower = Lower(word);
    const std::string quoted = "\"" + std::string(word) + "\"";
    if (lower == "dump") {
      item.kind = ScriptItem::Kind::kDump;
      return true;
    }
    if (lower.starts_with("wait:")) {
      const std::optional<uint32_t> ticks = ParseTicks(word.substr(5));
      if (!ticks) {
        Fail(item, "bad wait " + quoted + ": wait:N takes a count of ticks up to 4294967295");
        return false;
      }
      item.kind = ScriptItem::Kind::kWait;
      item.ticks = *ticks;
      return true;
    }
    if (lower.starts_with("key:")) {
      const std::string_view codes = word.substr(4);
      const size_t colon = codes.find(':');
      // Without a colon both codes stay empty. key:7:8 gives 07h and 08h; key:1:2:3 fails because
      // 2:3 is too long for a byte.
      const std::optional<uint8_t> character =
          colon == std::string_view::npos ? std::nullopt : ParseHexByte(codes.substr(0, colon));
      const std::optional<uint8_t> scan =
          colon == std::string_view::npos ? std::nullopt : ParseHexByte(codes.substr(colon + 1));
      if (!character || !scan) {
        Fail(item,
             "bad raw key " + quoted + ": key:CC:SS takes a character code and a scan code in hex");
        return false;
      }
      item.keys.push_back(Key{*character, *scan});
      return true;
    }
    std::optional<Key> key = KeyForWord(word, lower, item);
    if (!key) {
      return false;
    }
    item.keys.push_back(*key);
    return true;
  }

  // The key a word names; nullopt (with the error set) when it names none.
  std::optional<Key> KeyForWord(std::string_view word, const std::string& lower,
                                const ScriptItem& at) {
    const std::string quoted = "\"" + std::string(word) + "\"";
    // Case is kept here: s and S are different characters.
    if (word.size() == 1 && IsLetterOrDigit(word[0])) {
      return CharacterKey(word[0]);
    }
    struct Prefix {
      std::string_view text;
      Modifier modifier;
    };
    for (const Prefix prefix : {Prefix{"ctrl-", Modifier::kCtrl}, Prefix{"alt-", Modifier::kAlt},
                                Prefix{"shift-", Modifier::kShift}}) {
      if (!lower.starts_with(prefix.text) || lower.size() == prefix.text.size()) {
        continue;
      }
      const std::string_view rest = word.substr(prefix.text.size());
      std::optional<Key> key;
      if (rest.size() == 1 && IsLetterOrDigit(rest[0])) {
        key = ModifiedCharacterKey(rest[0], prefix.modifier);
      } else if (NamedKey(rest)) {
        // The name was first looked up unmodified: that separates Alt-Kp5, a known key with no
        // code under Alt, from a name that does not exist.
        key = NamedKey(rest, prefix.modifier);
      } else {
        break;  // not a key with a modifier: reported as unknown below
      }
      if (!key) {
        Fail(at, "the BIOS reports no key for " + quoted);
      }
      return key;
    }
    std::optional<Key> key = NamedKey(word);
    if (!key) {
      Fail(at, "unknown key " + quoted);
    }
    return key;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::optional<Error> error_;
};

}  // namespace

// Items and errors hold their own data, so the result does not refer to the script text.
Result<KeyScript> ParseKeyScript(std::string_view script) { return Parser(script).Parse(); }

}  // namespace docshow::hosts
