#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

#include "hosts/pacing/tick_clock.h"
#include "hosts/terminal/command_consent.h"
#include "hosts/terminal/console_text.h"
#include "hosts/terminal/shell_command.h"

namespace docshow::hosts {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr int64_t kEscTimeoutNs = int64_t{kEscTimeoutMs} * 1'000'000;
// Keys decoded but not yet in the PC's buffer; a paste longer than this loses its end.
constexpr size_t kMaxWaitingKeys = 4096;
// Ctrl-L and Ctrl-Z as the PC keyboard reports them.
constexpr platform::Key kRepaintKey{0x0C, 0x26};
constexpr platform::Key kStopKey{0x1A, 0x2C};

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace

TerminalHost::TerminalHost(TerminalSession& session, TerminalDisplay& display)
    : session_(session), display_(display) {}

void TerminalHost::OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait wait) {
  TypeKeys(machine);
  const PaceWait pace = pacer_.OnKeyboardWait(wait);
  if (pace == PaceWait::kForKey) {
    if (command_output_) {
      // The program has had its say after the command ("press a key" and the like): show it
      // below the command's output and take the screen back with the key.
      // Raw mode first: a key typed as soon as the text shows is then neither echoed nor held.
      display_.ReadKeysOnly();
      session_.Write(ConsoleTextSince(machine.screen(), console_row_, console_column_,
                                      display_.glyphs(), display_.glyph_set()));
      while (machine.keyboard().Empty()) {
        WaitForKeys(machine, std::nullopt);
      }
      // The shell's prompt, once docshow has ended, starts below what is on the real screen.
      session_.Write("\r\n");
      command_output_ = false;
      display_.Resume();
      return;
    }
    Show(machine);
    while (machine.keyboard().Empty()) {
      WaitForKeys(machine, std::nullopt);
    }
    return;
  }
  EndCommandOutput();
  Show(machine);
  // Without a sleep, still a look at the terminal for what has come.
  WaitForKeys(machine, pace == PaceWait::kUntilNextTick ? NextTickDeadlineNs() : MonotonicNs());
}

uint32_t TerminalHost::ReadTickCount(platform::Machine& machine) {
  EndCommandOutput();
  TypeKeys(machine);
  uint32_t ticks = TicksAt(LocalTimeOfDayNs());
  if (pacer_.OnTickRead(ticks) == PaceWait::kUntilNextTick) {
    Show(machine);
    WaitForKeys(machine, NextTickDeadlineNs());
    ticks = TicksAt(LocalTimeOfDayNs());
  }
  pacer_.OnTickGiven(ticks);
  return ticks;
}

void TerminalHost::Beep() { display_.Beep(); }

bool TerminalHost::AskWhetherToRun(platform::Machine& machine, std::string_view command) {
  display_.Suspend();
  if (AskToRunCommand(session_, command)) {
    return true;
  }
  TellRefused(machine, command, "not answered yes");
  return false;
}

void TerminalHost::OnCommandRefused(platform::Machine& machine, std::string_view command,
                                    std::optional<std::string_view> reason) {
  display_.Suspend();
  // The view asks unless --no-commands tells it to refuse.
  TellRefused(machine, command, reason.value_or("--no-commands"));
}

void TerminalHost::TellRefused(platform::Machine& machine, std::string_view command,
                               std::string_view reason) {
  session_.Write(RefusedCommandLine(command, reason));
  KeepConsoleInView(machine);
}

void TerminalHost::RunShellCommand(platform::Machine& machine, std::string_view command) {
  display_.Suspend();
  RunShellCommandLine(session_, command, command_groups_);
  KeepConsoleInView(machine);
}

void TerminalHost::KeepConsoleInView(platform::Machine& machine) {
  const platform::Screen screen = machine.screen();
  console_row_ = screen.cursor_row;
  console_column_ = screen.cursor_column;
  command_output_ = true;
}

int64_t TerminalHost::NextTickDeadlineNs() {
  return MonotonicNs() + SleepToNextTickNs(LocalTimeOfDayNs());
}

bool TerminalHost::WaitForKeys(platform::Machine& machine, std::optional<int64_t> deadline_ns) {
  bool polled = false;
  for (;;) {
    HandleSignals(machine);
    if (watch_) {
      watch_();
    }
    const int64_t now_ns = MonotonicNs();
    if (escape_deadline_ns_ && now_ns >= *escape_deadline_ns_) {
      parser_.Timeout(decoded_);
      escape_deadline_ns_.reset();
    }
    if (TypeKeys(machine)) {
      return true;
    }
    if (polled && deadline_ns && now_ns >= *deadline_ns) {
      return false;
    }
    std::optional<int64_t> until_ns = deadline_ns;
    if (escape_deadline_ns_) {
      until_ns = std::min(until_ns.value_or(*escape_deadline_ns_), *escape_deadline_ns_);
    }
    if (watch_) {
      const int64_t watch_ns = now_ns + int64_t{kWatchIntervalMs} * 1'000'000;
      until_ns = std::min(until_ns.value_or(watch_ns), watch_ns);
    }
    timespec timeout{};
    if (until_ns) {
      const int64_t wait_ns = std::max<int64_t>(*until_ns - now_ns, 0);
      timeout.tv_sec = static_cast<time_t>(wait_ns / kNanosecondsPerSecond);
      timeout.tv_nsec = static_cast<long>(wait_ns % kNanosecondsPerSecond);
    }
    pollfd fds[] = {{session_.input_fd(), POLLIN, 0}, {session_.signal_fd(), POLLIN, 0}};
    const int ready = ppoll(fds, 2, until_ns ? &timeout : nullptr, nullptr);
    polled = true;
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::runtime_error("cannot wait for the terminal");
    }
    if (fds[0].revents != 0) {
      ReadInput();
    }
  }
}

void TerminalHost::ReadInput() {
  char bytes[256];
  const ssize_t count = read(session_.input_fd(), bytes, sizeof bytes);
  if (count > 0) {
    parser_.Feed(std::string_view(bytes, static_cast<size_t>(count)), decoded_);
    escape_deadline_ns_.reset();
    if (parser_.Pending()) {
      escape_deadline_ns_ = MonotonicNs() + kEscTimeoutNs;
    }
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
    return;
  }
  // End of input or an error: the terminal has gone, as with a hangup.
  throw EndedBySignal{SIGHUP};
}

bool TerminalHost::TypeKeys(platform::Machine& machine) {
  // A terminal delivers a paste, or a script of keys, at once: what does not fit into the PC's
  // fifteen-key buffer waits here rather than being lost, and goes in as the program reads keys.
  std::vector<platform::Key> keys;
  keys.swap(decoded_);
  for (const platform::Key& key : keys) {
    // Two keys of the terminal's own, never the viewer's: Ctrl-L draws the screen afresh and
    // Ctrl-Z stops docshow as the shell's job control does.
    if (key == kRepaintKey) {
      display_.Repaint();
      Show(machine);
    } else if (key == kStopKey) {
      display_.StopProcess();
      Show(machine);
    } else if (waiting_.size() < kMaxWaitingKeys) {
      waiting_.push_back(key);
    }
  }
  bool typed = false;
  while (!waiting_.empty() && machine.keyboard().Type(waiting_.front())) {
    waiting_.pop_front();
    typed = true;
  }
  return typed;
}

void TerminalHost::HandleSignals(platform::Machine& machine) {
  const SignalEvents events = session_.TakeSignals();
  if (events.end_signal != 0) {
    throw EndedBySignal{events.end_signal};
  }
  if (events.stop_requested) {
    display_.StopProcess();
  }
  if (events.continued) {
    display_.Continued();
  }
  if (events.resized) {
    display_.Resized();
  }
  if (events.stop_requested || events.continued || events.resized) {
    Show(machine);
  }
}

void TerminalHost::Show(platform::Machine& machine) { display_.Show(machine.screen()); }

void TerminalHost::EndCommandOutput() {
  if (command_output_) {
    session_.Write("\r\n");
    command_output_ = false;
    display_.Resume();
  }
}

}  // namespace docshow::hosts
