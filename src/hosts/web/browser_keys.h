// The PC key that a browser's keyboard event stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine.h"

namespace docshow::hosts {

// KeyboardEvent's modifier flags, as the page passes them.
enum BrowserModifier : uint8_t {
  kBrowserShift = 1,
  kBrowserCtrl = 2,
  kBrowserAlt = 4,
};

// The key of a keydown event with KeyboardEvent.key `key`, .code `code` and the modifiers held
// (BrowserModifier bits), with the codes the terminal front-end types: the cursor and editing
// keys, F1-F12, Esc, Enter, Backspace, Tab by name (with Shift, Ctrl or Alt), the keypad's digits
// and point (NumLock on) by their code, characters as a US keyboard types them (Ctrl- and Alt-
// with letters), and other characters of the PC's set with scan code 0. Ctrl with Alt typing a
// character is AltGr: the character alone. nullopt for what the PC has no key for (a modifier
// alone, a dead key, Ctrl-1): the page leaves those to the browser.
std::optional<platform::Key> KeyForBrowserEvent(std::string_view key, std::string_view code,
                                                uint8_t modifiers);

}  // namespace docshow::hosts
