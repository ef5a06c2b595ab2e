// The headless player: runs a document image on the emulated PC with keys from a script and a
// virtual clock, and takes snapshots of the screen. The same image and script give the same
// snapshots on any machine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/result.h"
#include "platform/file_system.h"
#include "platform/machine.h"

namespace docshow::hosts {

struct Snapshot {
  platform::Screen screen;
  bool ended = false;                // "ended" once the program has ended, else "waiting"
  std::optional<int> exit_code;      // set once ended
};

struct PlayOptions {
  uint8_t video_mode = 3;
  bool allow_commands = true;
  platform::PrinterSettings printers;
  // Folder that DOS file names are relative to.
  std::string working_directory = ".";
  // Observes every interrupt call the program makes, before the service runs (for tests that
  // count what a command sends to the PC).
  std::function<void(uint8_t vector, const platform::Registers&)> trace;
};

// Runs `image` with `script` (the key-script language of docshow play) until the script is used
// up and the viewer wants another key, or the program ends. Returns the snapshots: one per dump
// item, then the final one. A script that does not parse, a file that is not a document image, or
// a viewer that runs away is an error.
Result<std::vector<Snapshot>> Play(std::span<const uint8_t> image, std::string_view script,
                                   const PlayOptions& options = {});

// The text form of a snapshot: a header line, then the 25 rows (with attributes, 25 rows of hex).
std::string FormatSnapshotText(const Snapshot& snapshot, bool with_attributes);
// One JSON object on one line.
std::string FormatSnapshotJson(const Snapshot& snapshot);

}  // namespace docshow::hosts
