// The player's side of the emulated PC: it types a script's keys when the program waits for input,
// keeps the virtual clock and takes the snapshots. The rules it follows are told in player.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/player/key_script.h"
#include "hosts/player/play_program.h"
#include "hosts/shell/shell_process.h"
#include "image/result.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace docshow::hosts {

class PlayerHost : public platform::Host {
 public:
  // Thrown out of the program when the script is used up and the program waits for input again.
  struct ScriptUsedUp {};
  // Thrown when the script cannot be played (keys typed ahead that overflow the buffer), the run
  // has taken longer than its time limit, or a snapshot could not be handed on.
  class ScriptFault : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The program's state as a wait sees it between two looks at the keyboard.
  struct StillState {
    std::vector<uint8_t> program_segment;
    platform::Screen screen;
    uint64_t since_tick = 0;
  };

  // A document's command that is not run is told to `on_refused_command` (may be empty).
  PlayerHost(KeyScript script, std::string working_directory,
             RefusedCommandReport on_refused_command);

  // Snapshots go to `sink` as they are taken instead of being kept (see PlayOptions).
  void SetSnapshotSink(std::function<Status(Snapshot snapshot)> sink) { sink_ = std::move(sink); }
  // The run is stopped once it has taken longer than `limit` (0: never).
  void SetTimeLimit(std::chrono::milliseconds limit);

  // Types the keys typed ahead at the start of the script. Call before the program starts.
  void Start(platform::Machine& machine);

  void OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait wait) override;
  uint32_t ReadTickCount(platform::Machine& machine) override;
  void Beep() override { ++beeps_; }
  // A player has no one to ask: the command is refused, and told as one the policy refused.
  bool AskWhetherToRun(platform::Machine& machine, std::string_view command) override;
  void OnCommandRefused(platform::Machine& machine, std::string_view command,
                        std::optional<std::string_view> reason) override;
  // Runs the command on the host and shows its output on the emulated console.
  void RunShellCommand(platform::Machine& machine, std::string_view command) override;

  Snapshot TakeSnapshot(const platform::Machine& machine) const;
  // Keeps `snapshot`, or hands it to the sink.
  void Deliver(Snapshot snapshot);
  std::vector<Snapshot>& snapshots() { return snapshots_; }

 private:
  // Whether a running wait may end at once although the program reads the clock: its memory and
  // screen have stayed the same at every look at the keyboard for kStillTicks.
  bool StillForLong(const platform::Machine& machine);
  // Throws ScriptFault once the time limit has passed.
  void CheckTimeLimit();

  // Types a key item or a group typed ahead.
  void Type(platform::Machine& machine, const ScriptItem& item);
  // Types the groups typed ahead that come next; false when none does.
  bool TypeAheadGroups(platform::Machine& machine);

  KeyScript script_;
  std::string working_directory_;
  // What the commands run left behind them; ended when the player goes.
  CommandGroups command_groups_;
  size_t next_ = 0;  // the next item of script_ to take
  // The tick the next reading gives; it counts on past midnight, readings wrap.
  uint64_t now_ = 0;
  std::optional<uint64_t> wait_until_;  // the tick at which a running wait:N ends
  bool clock_read_since_last_wait_ = false;
  int beeps_ = 0;
  RefusedCommandReport on_refused_command_;
  std::vector<Snapshot> snapshots_;
  std::function<Status(Snapshot snapshot)> sink_;
  std::optional<StillState> still_;
  std::chrono::milliseconds time_limit_{0};
  std::chrono::steady_clock::time_point deadline_;
  uint32_t calls_since_time_check_ = 0;
};

}  // namespace docshow::hosts
