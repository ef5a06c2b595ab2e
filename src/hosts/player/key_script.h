// The key-script language of docshow play: which keys to type, when, and when to take snapshots.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "image/result.h"
#include "platform/machine.h"

namespace docshow::hosts {

// One item of a key script, with the line and column (both from 1) where it was written.
struct ScriptItem {
  enum class Kind : uint8_t {
    kKey,        // one key, typed once the program waits for input
    kTypeAhead,  // keys typed all at once, as soon as the item before them is taken
    kDump,       // a snapshot, once the program next waits for input
    kWait,       // the next item is due only `ticks` ticks of the clock later
  };
  Kind kind = Kind::kKey;
  std::vector<platform::Key> keys;  // one for kKey, the group for kTypeAhead
  uint32_t ticks = 0;               // kWait
  int line = 1;
  int column = 1;
  friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

using KeyScript = std::vector<ScriptItem>;

// Parses a script: items separated by white space.
//   Esc Enter Space Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F12 Kp0..Kp9
//   KpDot, in any case, optionally after Ctrl-, Alt- or Shift-, which may also stand before a
//   letter or digit (Ctrl-S, Alt-1);  a single letter or digit: that character;  "text": each
//   character typed as on a US keyboard (\" and \\ escape);  key:CC:SS: a raw character and scan
//   code in hex;  dump;  wait:N;  [ keys ]: keys typed ahead.
// Quoted text becomes one kKey item per character. An error names the line, the column and the
// offending item.
Result<KeyScript> ParseKeyScript(std::string_view script);

}  // namespace docshow::hosts
