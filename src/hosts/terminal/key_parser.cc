#include "hosts/terminal/key_parser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <span>

#include "hosts/keys/pc_keyboard.h"
#include "image/cp437.h"
#include "image/utf8.h"

namespace docshow::hosts {
namespace {

using platform::Key;

constexpr char kEsc = '\x1b';
// Longer than any key sequence a terminal sends; a run this long without a final byte is noise.
constexpr size_t kMaxSequenceBytes = 32;

void Emit(std::optional<Key> key, std::vector<Key>& keys) {
  if (key) {
    keys.push_back(*key);
  }
}

// A named key with a modifier, or the plain key where the BIOS has no code for the combination
// (a terminal may report Shift-Home, which a PC keyboard reports as Home).
void EmitNamed(std::string_view name, Modifier modifier, std::vector<Key>& keys) {
  std::optional<Key> key = NamedKey(name, modifier);
  if (!key && modifier != Modifier::kNone) {
    key = NamedKey(name);
  }
  Emit(key, keys);
}

// The xterm modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8). A PC key carries one
// modifier; Ctrl wins over Alt over Shift, as the BIOS decides for several held at once.
Modifier XtermModifier(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  if (bits & 4) {
    return Modifier::kCtrl;
  }
  if (bits & (2 | 8)) {
    return Modifier::kAlt;
  }
  if (bits & 1) {
    return Modifier::kShift;
  }
  return Modifier::kNone;
}

// The keys named by the final byte of CSI or SS3 forms that both share: ESC [ A and ESC O A.
std::optional<std::string_view> CursorKeyName(char final_byte) {
  switch (final_byte) {
    case 'A':
      return "Up";
    case 'B':
      return "Down";
    case 'C':
      return "Right";
    case 'D':
      return "Left";
    case 'H':
      return "Home";
    case 'F':
      return "End";
    case 'P':
      return "F1";
    case 'Q':
      return "F2";
    case 'R':
      return "F3";
    case 'S':
      return "F4";
    default:
      return std::nullopt;
  }
}

// ESC [ n ~ in its vt220 and rxvt numbers.
std::optional<std::string_view> TildeKeyName(int code) {
  switch (code) {
    case 1:
    case 7:
      return "Home";
    case 2:
      return "Ins";
    case 3:
      return "Del";
    case 4:
    case 8:
      return "End";
    case 5:
      return "PgUp";
    case 6:
      return "PgDn";
    case 11:
      return "F1";
    case 12:
      return "F2";
    case 13:
      return "F3";
    case 14:
      return "F4";
    case 15:
      return "F5";
    case 17:
      return "F6";
    case 18:
      return "F7";
    case 19:
      return "F8";
    case 20:
      return "F9";
    case 21:
      return "F10";
    case 23:
      return "F11";
    case 24:
      return "F12";
    default:
      return std::nullopt;
  }
}

// Up to three numeric parameters of a CSI sequence; absent ones are 0.
std::array<int, 3> CsiParameters(std::string_view text) {
  std::array<int, 3> values{};
  for (size_t index = 0; index < values.size() && !text.empty(); ++index) {
    const size_t end = text.find(';');
    const std::string_view field = text.substr(0, end);
    std::from_chars(field.data(), field.data() + field.size(), values[index]);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return values;
}

void DecodeCsi(std::string_view parameters, char final_byte, std::vector<Key>& keys) {
  // Private parameters mark reports (mouse, device attributes), never keys.
  if (!parameters.empty() && parameters[0] >= '<' && parameters[0] <= '?') {
    return;
  }
  const std::array<int, 3> values = CsiParameters(parameters);
  const Modifier modifier = XtermModifier(values[1]);
  if (final_byte == '~') {
    if (std::optional<std::string_view> name = TildeKeyName(values[0])) {
      EmitNamed(*name, modifier, keys);
    }
  } else if (final_byte == 'Z') {
    EmitNamed("Tab", Modifier::kShift, keys);
  } else if (std::optional<std::string_view> name = CursorKeyName(final_byte)) {
    EmitNamed(*name, modifier, keys);
  }
}

// ESC O x: the cursor keys in application mode, F1-F4, and the keypad in application mode.
void DecodeSs3(Modifier modifier, char final_byte, std::vector<Key>& keys) {
  if (final_byte >= 'p' && final_byte <= 'y') {
    const char name[] = {'K', 'p', static_cast<char>('0' + (final_byte - 'p'))};
    EmitNamed(std::string_view(name, sizeof name), modifier, keys);
    return;
  }
  switch (final_byte) {
    case 'n':
      EmitNamed("KpDot", modifier, keys);
      return;
    case 'M':
      EmitNamed("Enter", modifier, keys);
      return;
    case 'k':
      Emit(CharacterKey('+'), keys);
      return;
    case 'm':
      Emit(CharacterKey('-'), keys);
      return;
    case 'j':
      Emit(CharacterKey('*'), keys);
      return;
    case 'o':
      Emit(CharacterKey('/'), keys);
      return;
    default:
      break;
  }
  if (std::optional<std::string_view> name = CursorKeyName(final_byte)) {
    EmitNamed(*name, modifier, keys);
  }
}

// A control byte as the key that sends it. Backspace sends DEL on most terminals and BS on some;
// both are taken as Backspace, since Ctrl-H is the rarer key by far.
void DecodeControl(uint8_t byte, std::vector<Key>& keys) {
  switch (byte) {
    case 0x08:
    case 0x7F:
      EmitNamed("Backspace", Modifier::kNone, keys);
      return;
    case 0x09:
      EmitNamed("Tab", Modifier::kNone, keys);
      return;
    case 0x0D:
      EmitNamed("Enter", Modifier::kNone, keys);
      return;
    case 0x1C:
      Emit(ModifiedCharacterKey('\\', Modifier::kCtrl), keys);
      return;
    case 0x1D:
      Emit(ModifiedCharacterKey(']', Modifier::kCtrl), keys);
      return;
    case 0x1E:
      Emit(ModifiedCharacterKey('^', Modifier::kCtrl), keys);
      return;
    case 0x1F:
      Emit(ModifiedCharacterKey('_', Modifier::kCtrl), keys);
      return;
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    Emit(ModifiedCharacterKey(static_cast<char>('A' + byte - 1), Modifier::kCtrl), keys);
  }
}

// ESC followed by a key that is not the start of a sequence: Alt with that key where the PC has an
// Alt code for it. Returns false when it has none.
bool EmitAlt(char character, std::vector<Key>& keys) {
  if (std::optional<Key> key = ModifiedCharacterKey(character, Modifier::kAlt)) {
    keys.push_back(*key);
    return true;
  }
  return false;
}

// ESC [ [ x: the Linux console's F1-F5. Takes the four bytes whatever x is.
size_t DecodeLinuxFunctionKey(std::string_view bytes, std::vector<Key>& keys) {
  if (bytes.size() < 4) {
    return 0;
  }
  if (bytes[3] >= 'A' && bytes[3] <= 'E') {
    const char name[] = {'F', static_cast<char>('1' + (bytes[3] - 'A'))};
    EmitNamed(std::string_view(name, sizeof name), Modifier::kNone, keys);
  }
  return 4;
}

// UTF-8: a character the PC has a glyph for arrives as that byte with scan code 0, as the PC
// gives a character typed with Alt and the keypad digits. Returns 0 while the character is
// incomplete; an invalid sequence is dropped.
size_t DecodeUtf8Character(std::string_view bytes, std::vector<Key>& keys) {
  const image::Utf8Decoding decoding =
      image::DecodeUtf8(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  switch (decoding.status) {
    case image::Utf8Decoding::Status::kIncomplete:
      return 0;
    case image::Utf8Decoding::Status::kInvalid:
      return decoding.length;
    case image::Utf8Decoding::Status::kDecoded:
      break;
  }
  if (std::optional<uint8_t> pc_byte = image::UnicodeToCp437(decoding.code_point)) {
    keys.push_back(Key{*pc_byte, 0});
  }
  return decoding.length;
}

}  // namespace

void KeyParser::Feed(std::string_view bytes, std::vector<Key>& keys) {
  pending_.append(bytes);
  const std::string_view all = pending_;
  size_t position = 0;
  while (position < all.size()) {
    if (skipping_) {
      const auto byte = static_cast<uint8_t>(all[position]);
      if (byte >= 0x20 && byte <= 0x7E) {
        skipping_ = byte <= 0x3F;  // a final byte ends the sequence
        ++position;
        continue;
      }
      skipping_ = false;
    }
    const size_t taken = DecodeOne(all.substr(position), keys);
    if (taken == 0) {
      break;
    }
    position += taken;
  }
  pending_.erase(0, position);
}

void KeyParser::Timeout(std::vector<Key>& keys) {
  if (pending_.size() == 1 && pending_[0] == kEsc) {
    EmitNamed("Esc", Modifier::kNone, keys);
  } else if (pending_.size() == 2 && pending_[0] == kEsc) {
    // Alt-[ and Alt-O look like the start of a sequence until nothing follows.
    if (!EmitAlt(pending_[1], keys)) {
      EmitNamed("Esc", Modifier::kNone, keys);
      Emit(CharacterKey(pending_[1]), keys);
    }
  }
  pending_.clear();
  skipping_ = false;
}

size_t KeyParser::DecodeOne(std::string_view bytes, std::vector<Key>& keys) {
  const auto byte = static_cast<uint8_t>(bytes[0]);
  if (byte == kEsc) {
    return DecodeEscape(bytes, keys);
  }
  if (byte < 0x20 || byte == 0x7F) {
    DecodeControl(byte, keys);
    return 1;
  }
  if (byte < 0x80) {
    Emit(CharacterKey(static_cast<char>(byte)), keys);
    return 1;
  }
  return DecodeUtf8Character(bytes, keys);
}

size_t KeyParser::DecodeEscape(std::string_view bytes, std::vector<Key>& keys) {
  if (bytes.size() < 2) {
    return 0;
  }
  const char next = bytes[1];
  if (next == '[' && bytes.size() >= 3 && bytes[2] == '[') {
    return DecodeLinuxFunctionKey(bytes, keys);
  }
  if (next == '[' || next == 'O') {
    return DecodeSequence(bytes, keys);
  }
  if (next > 0x20 && next < 0x7F && EmitAlt(next, keys)) {
    return 2;
  }
  // ESC ESC, or ESC before a key without an Alt code: Esc, then that key on its own.
  EmitNamed("Esc", Modifier::kNone, keys);
  return 1;
}

size_t KeyParser::DecodeSequence(std::string_view bytes, std::vector<Key>& keys) {
  size_t end = 2;
  while (end < bytes.size()) {
    const auto c = static_cast<uint8_t>(bytes[end]);
    if (c >= 0x40 && c <= 0x7E) {
      break;
    }
    if (c < 0x20 || c > 0x3F) {
      // Not part of a sequence: drop what came so far and decode this byte afresh.
      return end;
    }
    ++end;
  }
  if (end == bytes.size()) {
    if (bytes.size() < kMaxSequenceBytes) {
      return 0;
    }
    skipping_ = true;
    return bytes.size();
  }
  if (end >= kMaxSequenceBytes) {
    return end + 1;
  }
  const std::string_view parameters = bytes.substr(2, end - 2);
  if (bytes[1] == '[') {
    DecodeCsi(parameters, bytes[end], keys);
  } else {
    DecodeSs3(XtermModifier(CsiParameters(parameters)[0]), bytes[end], keys);
  }
  return end + 1;
}

}  // namespace docshow::hosts
