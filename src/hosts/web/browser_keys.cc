#include "hosts/web/browser_keys.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "hosts/keys/pc_keyboard.h"
#include "image/cp437.h"
#include "image/layout.h"

namespace docshow::hosts {
namespace {

// KeyboardEvent.key values and the key names of pc_keyboard.h where they differ; the others
// (Home, End, Enter, Tab, Backspace, F1...) are the same word.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kRenamed = {{
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"PageUp", "PgUp"},
    {"PageDown", "PgDn"},
    {"Insert", "Ins"},
    {"Delete", "Del"},
    {"Escape", "Esc"},
}};

// The one code point of a UTF-8 string, or nullopt if it holds more (or is not UTF-8).
std::optional<char32_t> SingleCodePoint(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 0;
  if (length == 0 || text.size() != length) {
    return std::nullopt;
  }
  char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    code_point = code_point << 6 | (static_cast<uint8_t>(text[k]) & 0x3F);
  }
  return code_point;
}

Modifier NamedKeyModifier(uint8_t modifiers) {
  if ((modifiers & kBrowserCtrl) != 0) {
    return Modifier::kCtrl;
  }
  if ((modifiers & kBrowserAlt) != 0) {
    return Modifier::kAlt;
  }
  if ((modifiers & kBrowserShift) != 0) {
    return Modifier::kShift;
  }
  return Modifier::kNone;
}

// The field editor's keys other than characters, by KeyboardEvent.key.
constexpr std::array<std::string_view, 9> kEditingKeys = {
    "Escape", "Enter", "Backspace", "Delete", "Insert", "ArrowLeft", "ArrowRight", "Home", "End"};

bool IsCommandKey(platform::Key pc_key, std::span<const uint8_t> scan_codes) {
  return std::find(scan_codes.begin(), scan_codes.end(), pc_key.scan) != scan_codes.end() ||
         (pc_key.scan >= image::kScanF1 && pc_key.scan <= image::kScanF10) ||
         pc_key.character == 'S' || pc_key.character == 's';
}

}  // namespace

bool ViewerTakesKey(std::string_view key, uint8_t modifiers, platform::Key pc_key, WaitKind wait,
                    std::span<const uint8_t> scan_codes) {
  if (key == "F11" || key == "F12") {
    return false;
  }
  const bool ctrl = (modifiers & kBrowserCtrl) != 0;
  const bool alt = (modifiers & kBrowserAlt) != 0;
  // AltGr, which browsers report as Ctrl with Alt, types a character rather than a shortcut.
  const bool alt_graph = ctrl && alt && SingleCodePoint(key).has_value();
  if ((ctrl || alt) && !alt_graph) {
    const uint8_t scroll_down =
        scan_codes.size() >= static_cast<size_t>(image::CommandIndex::kScrollDown)
            ? scan_codes[static_cast<size_t>(image::CommandIndex::kScrollDown) - 1]
            : 0;
    return (wait == WaitKind::kCommand || wait == WaitKind::kAutoScroll) &&
           pc_key.scan == scroll_down && scroll_down != 0;
  }
  if (key == "Tab") {
    return wait == WaitKind::kPrompt;
  }
  switch (wait) {
    case WaitKind::kCommand:
      return IsCommandKey(pc_key, scan_codes);
    case WaitKind::kPrompt:
      return SingleCodePoint(key).has_value() ||
             std::find(kEditingKeys.begin(), kEditingKeys.end(), key) != kEditingKeys.end();
    case WaitKind::kAutoScroll:
    case WaitKind::kAnyKey:
      return true;
  }
  return false;
}

std::optional<platform::Key> KeyForBrowserEvent(std::string_view key, std::string_view code,
                                                uint8_t modifiers) {
  // The keypad's digits and point, as the player's Kp0... names them.
  if (code.starts_with("Numpad") && key.size() == 1 &&
      (modifiers & (kBrowserCtrl | kBrowserAlt)) == 0) {
    if (key[0] >= '0' && key[0] <= '9') {
      return NamedKey(std::string("Kp") + key[0]);
    }
    if (key[0] == '.') {
      return NamedKey("KpDot");
    }
  }
  if (key.size() > 1) {
    std::string_view name = key;
    for (const auto& [browser, pc] : kRenamed) {
      if (key == browser) {
        name = pc;
      }
    }
    // Unknown names (Shift, Dead, CapsLock...) give nullopt here.
    if (const std::optional<platform::Key> named = NamedKey(name, NamedKeyModifier(modifiers))) {
      return named;
    }
  }
  const std::optional<char32_t> character = SingleCodePoint(key);
  if (!character) {
    return std::nullopt;
  }
  const bool ctrl = (modifiers & kBrowserCtrl) != 0;
  const bool alt = (modifiers & kBrowserAlt) != 0;
  if (*character < 0x80) {
    const char ascii = static_cast<char>(*character);
    if (ctrl && !alt) {
      return ModifiedCharacterKey(ascii, Modifier::kCtrl);
    }
    if (alt && !ctrl) {
      return ModifiedCharacterKey(ascii, Modifier::kAlt);
    }
    return CharacterKey(ascii);
  }
  // A character the US keyboard has no key for: the PC's byte for it, from no key.
  if (const std::optional<uint8_t> byte = image::UnicodeToCp437(*character)) {
    return platform::Key{*byte, 0};
  }
  return std::nullopt;
}

}  // namespace docshow::hosts
