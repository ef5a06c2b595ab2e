#include "hosts/player/player_host.h"

#include <algorithm>
#include <utility>

#include "hosts/player/shell_command.h"

namespace docshow::hosts {
namespace {

// How long a wait watches a program that reads the clock but changes nothing before it lets the
// clock jump: the viewer's longest step period. Any span of that many ticks holds a step of
// automatic scrolling at every period, so a state that stays the same over it stays the same
// until a key comes.
constexpr uint64_t kStillTicks = 256;

// The real time between two looks at the time limit is this many calls from the program.
constexpr uint32_t kCallsPerTimeCheck = 1024;

}  // namespace

PlayerHost::PlayerHost(KeyScript script, std::string working_directory,
                       RefusedCommandReport on_refused_command)
    : script_(std::move(script)),
      working_directory_(std::move(working_directory)),
      on_refused_command_(std::move(on_refused_command)) {}

void PlayerHost::Start(platform::Machine& machine) { TypeAheadGroups(machine); }

void PlayerHost::OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait wait) {
  // A program that reads the clock between its polls is waiting for a tick: it gets there by
  // reading. One that does not (or cannot go on without a key) is idle, and the clock jumps.
  CheckTimeLimit();
  const bool idle = wait == platform::KeyboardWait::kRead || !clock_read_since_last_wait_;
  clock_read_since_last_wait_ = false;
  while (true) {
    if (wait_until_) {
      if (now_ < *wait_until_) {
        if (!idle && !StillForLong(machine)) {
          return;
        }
        now_ = *wait_until_;
      }
      wait_until_.reset();
      still_.reset();
    }
    if (next_ == script_.size()) {
      throw ScriptUsedUp{};
    }
    const ScriptItem& item = script_[next_++];
    switch (item.kind) {
      case ScriptItem::Kind::kDump:
        Deliver(TakeSnapshot(machine));
        if (TypeAheadGroups(machine)) {
          return;
        }
        break;
      case ScriptItem::Kind::kWait:
        wait_until_ = now_ + item.ticks;
        break;
      case ScriptItem::Kind::kKey:
      case ScriptItem::Kind::kTypeAhead:
        Type(machine, item);
        TypeAheadGroups(machine);
        return;
    }
  }
}

uint32_t PlayerHost::ReadTickCount(platform::Machine&) {
  CheckTimeLimit();
  clock_read_since_last_wait_ = true;
  return static_cast<uint32_t>(now_++ % platform::kTicksPerDay);
}

bool PlayerHost::AskWhetherToRun(platform::Machine& machine, std::string_view command) {
  OnCommandRefused(machine, command, std::nullopt);
  return false;
}

void PlayerHost::OnCommandRefused(platform::Machine&, std::string_view command,
                                  std::optional<std::string_view> reason) {
  if (on_refused_command_) {
    on_refused_command_(command, reason);
  }
}

void PlayerHost::RunShellCommand(platform::Machine& machine, std::string_view command) {
  machine.WriteConsole(
      ToConsoleLineEnds(RunShellCapturingOutput(command, working_directory_, command_groups_)));
}

Snapshot PlayerHost::TakeSnapshot(const platform::Machine& machine) const {
  Snapshot snapshot;
  snapshot.screen = machine.screen();
  snapshot.beeps = beeps_;
  return snapshot;
}

void PlayerHost::Deliver(Snapshot snapshot) {
  if (!sink_) {
    snapshots_.push_back(std::move(snapshot));
    return;
  }
  if (const Status handed = sink_(std::move(snapshot)); !handed) {
    throw ScriptFault(handed.error().message);
  }
}

void PlayerHost::SetTimeLimit(std::chrono::milliseconds limit) {
  time_limit_ = limit;
  deadline_ = std::chrono::steady_clock::now() + limit;
}

void PlayerHost::CheckTimeLimit() {
  if (time_limit_.count() == 0 || ++calls_since_time_check_ < kCallsPerTimeCheck) {
    return;
  }
  calls_since_time_check_ = 0;
  if (std::chrono::steady_clock::now() > deadline_) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time_limit_).count();
    throw ScriptFault("stopped the run after " + std::to_string(seconds) +
                      (seconds == 1 ? " second" : " seconds") +
                      ", its time limit (--timeout): the script or the document takes "
                      "longer than that");
  }
}

bool PlayerHost::StillForLong(const platform::Machine& machine) {
  const std::span<const uint8_t> segment = machine.memory().Segment(machine.program_segment());
  const platform::Screen screen = machine.screen();
  const bool same =
      still_ && std::equal(segment.begin(), segment.end(), still_->program_segment.begin()) &&
      still_->screen.cells == screen.cells && still_->screen.cursor_row == screen.cursor_row &&
      still_->screen.cursor_column == screen.cursor_column;
  if (!same) {
    still_ = StillState{{segment.begin(), segment.end()}, screen, now_};
    return false;
  }
  return now_ - still_->since_tick >= kStillTicks;
}

void PlayerHost::Type(platform::Machine& machine, const ScriptItem& item) {
  for (const platform::Key& key : item.keys) {
    if (!machine.keyboard().Type(key)) {
      throw ScriptFault("key script, line " + std::to_string(item.line) + ", column " +
                        std::to_string(item.column) + ": the keys typed ahead overflow the " +
                        "keyboard buffer, which holds " +
                        std::to_string(platform::Keyboard::kCapacity));
    }
  }
}

bool PlayerHost::TypeAheadGroups(platform::Machine& machine) {
  bool typed = false;
  while (next_ < script_.size() && script_[next_].kind == ScriptItem::Kind::kTypeAhead) {
    Type(machine, script_[next_++]);
    typed = true;
  }
  return typed;
}

}  // namespace docshow::hosts
