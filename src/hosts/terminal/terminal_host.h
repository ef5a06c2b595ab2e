// The emulated PC's host on a real terminal: keys from the terminal, ticks from the real time of
// day, the screen shown whenever the program waits, commands run on the real terminal.
//
// Waiting never keeps a CPU busy: the Pacer (hosts/pacing/pacer.h) says when the program sleeps
// until input comes, or until the next tick or input.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "hosts/pacing/pacer.h"
#include "hosts/shell/shell_process.h"
#include "hosts/terminal/key_parser.h"
#include "hosts/terminal/terminal_display.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/host.h"
#include "platform/machine.h"

namespace docshow::hosts {

class TerminalHost : public platform::Host {
 public:
  TerminalHost(TerminalSession& session, TerminalDisplay& display);

  // Types the keys that have come and shows the screen; then sleeps as the Pacer says: kRead
  // blocks until at least one key is typed, a poll may sleep until input or the next tick.
  // Throws EndedBySignal.
  void OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait wait) override;

  // Ticks since local midnight. A reading the Pacer puts to sleep first shows the screen (so that
  // automatic scrolling is seen) and sleeps until the next tick or input. Throws EndedBySignal.
  uint32_t ReadTickCount(platform::Machine& machine) override;

  void Beep() override;

  // Shows the command on the real terminal (the emulated screen put aside) and consents only to
  // an explicit yes. A refusal, asked about or not, is told on the real terminal, which stays in
  // view, as a command's output would, until the key the program reads next. Throws
  // EndedBySignal.
  bool AskWhetherToRun(platform::Machine& machine, std::string_view command) override;
  void OnCommandRefused(platform::Machine& machine, std::string_view command,
                        std::optional<std::string_view> reason) override;

  // Runs `command` with /bin/sh -c on the real terminal. The screen comes back with the key that
  // the program reads next; until then what the program writes to its console is shown after the
  // command's output.
  void RunShellCommand(platform::Machine& machine, std::string_view command) override;

  // Called again and again while the host waits, at least every kWatchIntervalMs: for a caller
  // that watches something besides the terminal (view --watch). It may throw to end the run.
  static constexpr int kWatchIntervalMs = 200;
  void SetWatch(std::function<void()> watch) { watch_ = std::move(watch); }

 private:
  // Waits until keys are typed, or until `deadline_ns` (monotonic clock) passes; nullopt waits
  // for a key however long it takes. Serves signals meanwhile. Returns whether keys were typed.
  bool WaitForKeys(platform::Machine& machine, std::optional<int64_t> deadline_ns);
  void HandleSignals(platform::Machine& machine);
  // Types the keys decoded so far, as many as the PC's buffer takes; returns whether any went in.
  bool TypeKeys(platform::Machine& machine);
  void ReadInput();
  void Show(platform::Machine& machine);
  // The real terminal stays in view from here to the next key read, showing what the program
  // writes to its console meanwhile.
  void KeepConsoleInView(platform::Machine& machine);
  // Tells of a command not run, with `reason`, on the real terminal (the display suspended).
  void TellRefused(platform::Machine& machine, std::string_view command, std::string_view reason);
  // Takes the screen back if a command left it suspended and no key read followed.
  void EndCommandOutput();
  // The monotonic time at which the tick count next changes.
  static int64_t NextTickDeadlineNs();

  TerminalSession& session_;
  TerminalDisplay& display_;
  // What the commands run left behind them; ended when the host goes, as docshow leaves.
  CommandGroups command_groups_;
  KeyParser parser_;
  std::vector<platform::Key> decoded_;
  std::deque<platform::Key> waiting_;          // decoded keys that did not fit into the PC's buffer
  std::optional<int64_t> escape_deadline_ns_;  // when a pending ESC becomes the Esc key
  Pacer pacer_;
  // Set from a command's end to the next key read: the terminal shows the real console.
  bool command_output_ = false;
  int console_row_ = 0;
  int console_column_ = 0;
  std::function<void()> watch_;
};

}  // namespace docshow::hosts
