// Running a program file on the emulated PC with keys from a key script and a virtual clock,
// taking snapshots of the screen: the engine of the headless player, which needs neither the
// viewer nor a command line. When keys are typed and how the clock moves is told in player.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/files/host_file_system.h"
#include "hosts/player/key_script.h"
#include "hosts/player/snapshot_format.h"
#include "image/result.h"
#include "platform/file_system.h"
#include "platform/loader.h"
#include "platform/machine.h"

namespace docshow::hosts {

// Told of a document's command that was not run: its text, and the reason when it is
// platform::NeverRunReason's, refused under every policy (nullopt: the policy refused it).
using RefusedCommandReport =
    std::function<void(std::string_view command, std::optional<std::string_view> reason)>;

struct PlayOptions {
  uint8_t video_mode = 3;
  // Whether a document's commands (~/X) run on the host: kAllow or kRefuse, since a player has
  // no one to ask (kAsk refuses as kRefuse does). Refused, a command takes the way of an
  // interpreter that cannot be loaded, and on_refused_command (when set) is told its text.
  platform::CommandPolicy commands = platform::CommandPolicy::kRefuse;
  RefusedCommandReport on_refused_command;
  PrinterSettings printers;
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
  // When set, each snapshot is handed here as soon as it is taken, and none is kept: a run of
  // many dumps costs the memory of one. An error stops the run and is the run's error.
  std::function<Status(Snapshot snapshot)> on_snapshot;
  // The longest the whole run may take in real time before it is stopped with an error (a
  // script of a million slow keys, a program that never waits for one). 0: no limit.
  std::chrono::milliseconds time_limit{0};
  // Called after the run for each file or printer port that what the program wrote did not reach
  // (when the run's files are the host's own, not `files`).
  std::function<void(const Unwritten& problem)> on_unwritten;
};

// Runs any program file with `entry` as its code, exactly as Play runs a document image with the
// viewer: for testing the player, and programs other than the viewer. The file only has to load
// (a valid MZ header); it is not checked as a document image.
Result<std::vector<Snapshot>> PlayProgram(std::span<const uint8_t> program_file,
                                          std::string_view script, const PlayOptions& options,
                                          const platform::ProgramEntry& entry);
Result<std::vector<Snapshot>> PlayProgram(std::span<const uint8_t> program_file,
                                          const KeyScript& script, const PlayOptions& options,
                                          const platform::ProgramEntry& entry);

}  // namespace docshow::hosts
