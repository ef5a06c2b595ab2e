// The PC key that a browser's keyboard event stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "hosts/web/viewer_wait.h"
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

// Whether the viewer, waiting as `wait` says, takes `pc_key`, the key of a keydown event with
// KeyboardEvent.key `key` and the modifiers held: the page then keeps the event from the browser
// and types the key; any other key is the browser's alone. F11 and F12 are always the browser's,
// and so are Ctrl and Alt shortcuts but Ctrl-S and Alt-S while the viewer reads commands (S alone
// switches the output path; with Ctrl or Alt it scrolls), and Tab unless a prompt is open.
// Commands: the keys of `scan_codes` (ScanCodeTable), F1-F10 and S. Automatic scrolling: any
// key, since any key ends it. A prompt: characters and the editing keys. "Press any key": any.
bool ViewerTakesKey(std::string_view key, uint8_t modifiers, platform::Key pc_key, WaitKind wait,
                    std::span<const uint8_t> scan_codes);

}  // namespace docshow::hosts
