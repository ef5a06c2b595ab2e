#include "hosts/keys/pc_keyboard.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace docshow::hosts {
namespace {

// A BIOS key code as INT 16h returns it in AX: the scan code in the high byte, the character in
// the low byte. 0000h stands for "the BIOS reports nothing" (it is never a key of this table).
using KeyCode = uint16_t;
constexpr KeyCode kNothing = 0x0000;

// One key of the keyboard with the codes it gives alone and with Shift, Ctrl or Alt. Named keys
// carry their name; keys that only type characters have none and are found by their characters.
//
// The codes are those of a 101-key keyboard's BIOS, where the grey cursor keys report character
// 00h (their E0h marker is given as 00h, as function 00h reports it) and Shift does not change
// them. The keypad keys are those of NumLock on: Shift gives back the cursor functions, Ctrl the
// Ctrl codes of the cursor keys, and Alt composes a character code instead of reporting a key.
struct KeyRow {
  std::string_view name;
  KeyCode plain;
  KeyCode shift;
  KeyCode ctrl;
  KeyCode alt;
};

// A letter key: lower case alone, upper case with Shift, the control character with Ctrl, 00h
// with Alt, all with the key's scan code.
constexpr KeyRow Letter(char lower, uint8_t scan) {
  const auto code = [scan](int character) { return static_cast<KeyCode>(scan << 8 | character); };
  return {"", code(lower), code(lower - 'a' + 'A'), code(lower - 'a' + 1), code(0)};
}

// The main keyboard comes first, so that a character found in it wins over the keypad's digits
// and point.
constexpr std::array kKeyboard = {
    // Row of the digits.
    KeyRow{"Esc", 0x011B, 0x011B, 0x011B, 0x0100},
    KeyRow{"", 0x0231, 0x0221, kNothing, 0x7800},  // 1 !
    KeyRow{"", 0x0332, 0x0340, 0x0300, 0x7900},    // 2 @  (Ctrl-2 types NUL)
    KeyRow{"", 0x0433, 0x0423, kNothing, 0x7A00},  // 3 #
    KeyRow{"", 0x0534, 0x0524, kNothing, 0x7B00},  // 4 $
    KeyRow{"", 0x0635, 0x0625, kNothing, 0x7C00},  // 5 %
    KeyRow{"", 0x0736, 0x075E, 0x071E, 0x7D00},    // 6 ^
    KeyRow{"", 0x0837, 0x0826, kNothing, 0x7E00},  // 7 &
    KeyRow{"", 0x0938, 0x092A, kNothing, 0x7F00},  // 8 *
    KeyRow{"", 0x0A39, 0x0A28, kNothing, 0x8000},  // 9 (
    KeyRow{"", 0x0B30, 0x0B29, kNothing, 0x8100},  // 0 )
    KeyRow{"", 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},    // - _
    KeyRow{"", 0x0D3D, 0x0D2B, kNothing, 0x8300},  // = +
    KeyRow{"Backspace", 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    // Upper row of letters.
    KeyRow{"Tab", 0x0F09, 0x0F00, 0x9400, 0xA500},
    Letter('q', 0x10),
    Letter('w', 0x11),
    Letter('e', 0x12),
    Letter('r', 0x13),
    Letter('t', 0x14),
    Letter('y', 0x15),
    Letter('u', 0x16),
    Letter('i', 0x17),
    Letter('o', 0x18),
    Letter('p', 0x19),
    KeyRow{"", 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},  // [ {
    KeyRow{"", 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},  // ] }
    KeyRow{"Enter", 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    // Middle row.
    Letter('a', 0x1E),
    Letter('s', 0x1F),
    Letter('d', 0x20),
    Letter('f', 0x21),
    Letter('g', 0x22),
    Letter('h', 0x23),
    Letter('j', 0x24),
    Letter('k', 0x25),
    Letter('l', 0x26),
    KeyRow{"", 0x273B, 0x273A, kNothing, 0x2700},  // ; :
    KeyRow{"", 0x2827, 0x2822, kNothing, 0x2800},  // ' "
    KeyRow{"", 0x2960, 0x297E, kNothing, 0x2900},  // ` ~
    KeyRow{"", 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},    // \ |
    // Lower row.
    Letter('z', 0x2C),
    Letter('x', 0x2D),
    Letter('c', 0x2E),
    Letter('v', 0x2F),
    Letter('b', 0x30),
    Letter('n', 0x31),
    Letter('m', 0x32),
    KeyRow{"", 0x332C, 0x333C, kNothing, 0x3300},  // , <
    KeyRow{"", 0x342E, 0x343E, kNothing, 0x3400},  // . >
    KeyRow{"", 0x352F, 0x353F, kNothing, 0x3500},  // / ?
    KeyRow{"Space", 0x3920, 0x3920, 0x3920, 0x3920},
    // Function keys.
    KeyRow{"F1", 0x3B00, 0x5400, 0x5E00, 0x6800},
    KeyRow{"F2", 0x3C00, 0x5500, 0x5F00, 0x6900},
    KeyRow{"F3", 0x3D00, 0x5600, 0x6000, 0x6A00},
    KeyRow{"F4", 0x3E00, 0x5700, 0x6100, 0x6B00},
    KeyRow{"F5", 0x3F00, 0x5800, 0x6200, 0x6C00},
    KeyRow{"F6", 0x4000, 0x5900, 0x6300, 0x6D00},
    KeyRow{"F7", 0x4100, 0x5A00, 0x6400, 0x6E00},
    KeyRow{"F8", 0x4200, 0x5B00, 0x6500, 0x6F00},
    KeyRow{"F9", 0x4300, 0x5C00, 0x6600, 0x7000},
    KeyRow{"F10", 0x4400, 0x5D00, 0x6700, 0x7100},
    KeyRow{"F11", 0x8500, 0x8700, 0x8900, 0x8B00},
    KeyRow{"F12", 0x8600, 0x8800, 0x8A00, 0x8C00},
    // The grey cursor keys.
    KeyRow{"Home", 0x4700, 0x4700, 0x7700, 0x9700},
    KeyRow{"Up", 0x4800, 0x4800, 0x8D00, 0x9800},
    KeyRow{"PgUp", 0x4900, 0x4900, 0x8400, 0x9900},
    KeyRow{"Left", 0x4B00, 0x4B00, 0x7300, 0x9B00},
    KeyRow{"Right", 0x4D00, 0x4D00, 0x7400, 0x9D00},
    KeyRow{"End", 0x4F00, 0x4F00, 0x7500, 0x9F00},
    KeyRow{"Down", 0x5000, 0x5000, 0x9100, 0xA000},
    KeyRow{"PgDn", 0x5100, 0x5100, 0x7600, 0xA100},
    KeyRow{"Ins", 0x5200, 0x5200, 0x9200, 0xA200},
    KeyRow{"Del", 0x5300, 0x5300, 0x9300, 0xA300},
    // The keypad with NumLock on.
    KeyRow{"Kp7", 0x4737, 0x4700, 0x7700, kNothing},
    KeyRow{"Kp8", 0x4838, 0x4800, 0x8D00, kNothing},
    KeyRow{"Kp9", 0x4939, 0x4900, 0x8400, kNothing},
    KeyRow{"Kp4", 0x4B34, 0x4B00, 0x7300, kNothing},
    KeyRow{"Kp5", 0x4C35, 0x4C00, 0x8F00, kNothing},
    KeyRow{"Kp6", 0x4D36, 0x4D00, 0x7400, kNothing},
    KeyRow{"Kp1", 0x4F31, 0x4F00, 0x7500, kNothing},
    KeyRow{"Kp2", 0x5032, 0x5000, 0x9100, kNothing},
    KeyRow{"Kp3", 0x5133, 0x5100, 0x7600, kNothing},
    KeyRow{"Kp0", 0x5230, 0x5200, 0x9200, kNothing},
    KeyRow{"KpDot", 0x532E, 0x5300, 0x9300, kNothing},
};

uint8_t CharacterOf(KeyCode code) { return static_cast<uint8_t>(code & 0xFF); }

std::optional<platform::Key> ToKey(KeyCode code) {
  if (code == kNothing) {
    return std::nullopt;
  }
  return platform::Key{CharacterOf(code), static_cast<uint8_t>(code >> 8)};
}

KeyCode CodeWith(const KeyRow& row, Modifier modifier) {
  switch (modifier) {
    case Modifier::kNone:
      return row.plain;
    case Modifier::kShift:
      return row.shift;
    case Modifier::kCtrl:
      return row.ctrl;
    case Modifier::kAlt:
      return row.alt;
  }
  return kNothing;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The first key that types `character` alone or with Shift; `unnamed_only` skips the named keys.
const KeyRow* FindTypingKey(char character, bool unnamed_only) {
  const auto wanted = static_cast<uint8_t>(character);
  if (wanted == 0) {
    return nullptr;
  }
  for (const KeyRow& row : kKeyboard) {
    if (unnamed_only && !row.name.empty()) {
      continue;
    }
    if (CharacterOf(row.plain) == wanted || CharacterOf(row.shift) == wanted) {
      return &row;
    }
  }
  return nullptr;
}

bool Typable(char character) {
  const auto byte = static_cast<unsigned char>(character);
  return (byte >= 0x20 && byte <= 0x7E) || byte == '\r' || byte == '\t' || byte == '\b' ||
         byte == 0x1B;
}

}  // namespace

std::optional<platform::Key> NamedKey(std::string_view name, Modifier modifier) {
  for (const KeyRow& row : kKeyboard) {
    if (!row.name.empty() && SameName(row.name, name)) {
      return ToKey(CodeWith(row, modifier));
    }
  }
  return std::nullopt;
}

std::optional<platform::Key> CharacterKey(char character) {
  if (!Typable(character)) {
    return std::nullopt;
  }
  const KeyRow* row = FindTypingKey(character, /*unnamed_only=*/false);
  if (row == nullptr) {
    return std::nullopt;
  }
  // The character itself picks between the key alone and with Shift.
  const auto wanted = static_cast<uint8_t>(character);
  return ToKey(CharacterOf(row->plain) == wanted ? row->plain : row->shift);
}

std::optional<platform::Key> ModifiedCharacterKey(char character, Modifier modifier) {
  if (modifier == Modifier::kNone) {
    return CharacterKey(character);
  }
  if (!Typable(character)) {
    return std::nullopt;
  }
  const KeyRow* row = FindTypingKey(character, /*unnamed_only=*/true);
  if (row == nullptr) {
    return std::nullopt;
  }
  return ToKey(CodeWith(*row, modifier));
}

}  // namespace docshow::hosts
