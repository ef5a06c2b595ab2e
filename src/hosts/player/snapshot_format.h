// The player's snapshots of the screen, their text and JSON forms, and those of one screen row.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace docshow::hosts {

struct Snapshot {
  platform::Screen screen;
  bool ended = false;            // "ended" once the program has ended, else "waiting"
  std::optional<int> exit_code;  // set once ended
  int beeps = 0;                 // BEL characters the teletype was given up to this snapshot
};

// Appends `text` (UTF-8) to `out` as a JSON string literal.
void AppendJsonString(std::string& out, std::string_view text);

// One row of the screen: its 80 glyphs in UTF-8 (a zero byte shows as a space).
std::string ScreenRowText(const platform::Screen& screen, int row);
// The attributes of one row: 80 two-digit upper-case hex numbers, 160 digits.
std::string ScreenRowAttributes(const platform::Screen& screen, int row);

// The text form of a snapshot: a header line ("cursor 23,0 ended exit 0" or "cursor 1,5
// waiting"), then the 25 rows (with attributes, 25 rows of hex), each line ending in LF.
std::string FormatSnapshotText(const Snapshot& snapshot, bool with_attributes);
// One JSON object on one line, without the LF: {"rows": [25 strings], "attrs": [25 strings of
// 160 hex digits], "cursor": [row, col], "state": "waiting" or "ended", "exit": the exit code or
// null, "beeps": count}.
std::string FormatSnapshotJson(const Snapshot& snapshot);

}  // namespace docshow::hosts
