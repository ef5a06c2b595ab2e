// The keys of a US PC keyboard as the BIOS reports them: a character code and a scan code.
#pragma once

#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace docshow::hosts {

enum class Modifier { kNone, kShift, kCtrl, kAlt };

// A named key: Esc Enter Space Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del
// F1..F12, Kp0..Kp9 and KpDot (the keypad with NumLock on), names matched without regard to case,
// with a modifier (Shift-Tab, Ctrl-Right, Alt-F1...). nullopt for an unknown name or a
// combination the BIOS does not report. The codes are a 101-key keyboard's: the grey cursor keys
// report character 00h (not E0h) and the same codes with Shift; Alt-Kp0.. report nothing.
std::optional<platform::Key> NamedKey(std::string_view name, Modifier modifier = Modifier::kNone);

// The key that types `character` (0x20..0x7E, plus CR, Tab, Backspace, Esc) on a US keyboard:
// 'A' gives 41h with scan code 1Eh, '!' gives 21h with 02h.
std::optional<platform::Key> CharacterKey(char character);

// A letter with Ctrl or Alt: Ctrl-S gives 13h with 1Fh, Alt-S gives 00h with 1Fh. A digit with Alt
// gives its Alt code (Alt-1: 00h with 78h). Any other character of the main keyboard gets what
// its key gives with the modifier (Shift-1 is '!', Ctrl-[ is 1Bh with 1Ah); the case of a letter
// does not matter. nullopt where the BIOS reports nothing (Ctrl-1).
std::optional<platform::Key> ModifiedCharacterKey(char character, Modifier modifier);

}  // namespace docshow::hosts
