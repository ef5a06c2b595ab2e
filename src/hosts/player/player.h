// The headless player: runs a document image on the emulated PC with keys from a script and a
// virtual clock, and takes snapshots of the screen. The same image and script give the same
// snapshots on any machine.
//
// When keys are typed: keys typed ahead ([ ... ]) go into the keyboard buffer as soon as the item
// before them is taken, those at the start of the script before the program starts. Every other
// item is taken once the program waits for input: when it reads the keyboard (INT 16h function
// 00h) and finds the buffer empty, or when it polls it (function 01h) and finds it empty a second
// time without a key read in between. At such a moment dumps are taken and waits started until a
// key has been typed (with the keys typed ahead behind it).
//
// The clock: the first reading of the tick count (INT 1Ah function 00h) gives 0, and each reading
// moves the clock on by one tick, so the readings give 0, 1, 2... Nothing else moves it, except
// that while a wait:N runs and the program waits for input without reading the clock (function
// 00h on an empty buffer, or a second poll with no reading since the last one), the clock jumps
// to the tick at which the wait ends. A wait:N taken when the next reading would give t ends at
// tick t + N: the next item is taken at the first wait for input once the clock has got there.
//
// The run ends when the script is used up and the program waits for input again (the final
// snapshot is "waiting"), or when the program ends ("ended"); items left then are not taken.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/player/key_script.h"
#include "image/result.h"
#include "platform/file_system.h"
#include "platform/loader.h"
#include "platform/machine.h"

namespace docshow::hosts {

struct Snapshot {
  platform::Screen screen;
  bool ended = false;            // "ended" once the program has ended, else "waiting"
  std::optional<int> exit_code;  // set once ended
  int beeps = 0;                 // BEL characters the teletype was given up to this snapshot
};

struct PlayOptions {
  uint8_t video_mode = 3;
  // Whether a document's commands (~/X) run on the host. Refused, a command takes the way of an
  // interpreter that cannot be loaded, and on_refused_command (when set) is told its text.
  bool allow_commands = false;
  std::function<void(std::string_view command)> on_refused_command;
  platform::PrinterSettings printers;
  // Folder that DOS file names are relative to, and where host commands run.
  std::string working_directory = ".";
  // The image's own file, which the program may not write (empty: none).
  std::string image_file;
  // When set, DOS opens files and devices here instead of in working_directory and the printer
  // ports above (for tests that look at what was written). Must outlive the call.
  platform::FileSystem* files = nullptr;
  // Service calls without a look at the keyboard after which the program counts as run away.
  uint64_t runaway_call_limit = platform::MachineOptions{}.runaway_call_limit;
  // Observes every interrupt call the program makes, before the service runs (for tests that
  // count what a command sends to the PC).
  platform::InterruptTrace trace;
  // Called once the program is loaded, just before it starts: for tools that watch a run (its
  // memory, its interrupt calls) through the machine.
  std::function<void(platform::Machine&)> on_load;
};

// Runs `image` with `script` (the key-script language of docshow play) until the script is used
// up and the viewer wants another key, or the program ends. Returns the snapshots: one per dump
// item, then the final one. A script that does not parse, a file that is not a document image, or
// a viewer that runs away is an error.
Result<std::vector<Snapshot>> Play(std::span<const uint8_t> image, std::string_view script,
                                   const PlayOptions& options = {});

// Runs any program file with `entry` as its code, exactly as Play runs a document image with the
// viewer: for testing the player, and programs other than the viewer. The file only has to load
// (a valid MZ header); it is not checked as a document image.
Result<std::vector<Snapshot>> PlayProgram(std::span<const uint8_t> program_file,
                                          std::string_view script, const PlayOptions& options,
                                          const platform::ProgramEntry& entry);
Result<std::vector<Snapshot>> PlayProgram(std::span<const uint8_t> program_file,
                                          const KeyScript& script, const PlayOptions& options,
                                          const platform::ProgramEntry& entry);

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
