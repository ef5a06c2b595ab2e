#include "hosts/terminal/terminal_view.h"

#include <signal.h>
#include <unistd.h>

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "hosts/files/host_file_system.h"
#include "hosts/terminal/terminal_display.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/terminal/terminal_session.h"
#include "platform/machine.h"

namespace docshow::hosts {
namespace {

// Said once the terminal is back: a DOS program is told no more than an error code when what it
// writes does not get where it should.
void TellOfUnwritten(HostFileSystem& files) {
  files.CloseAll();
  for (const Unwritten& problem : files.unwritten()) {
    std::cerr << "docshow view: " << DescribeUnwritten(problem) << "\n";
  }
}

}  // namespace

Result<int> RunOnTerminal(const ViewOptions& options, const TerminalRun& run) {
  HostFileSystem files(options.working_directory, options.printers);
  if (!options.image_file.empty()) {
    files.ProtectFromWriting(options.image_file);
  }
  platform::MachineOptions machine_options;
  machine_options.video_mode = options.monochrome ? 7 : 3;
  machine_options.commands = options.commands;

  std::optional<Result<int>> result;
  int end_signal = 0;
  bool screen_left_in_view = false;
  try {
    TerminalSession session(STDIN_FILENO, STDOUT_FILENO);
    TerminalDisplay display(session);
    screen_left_in_view = !display.has_alternate_screen();
    TerminalHost host(session, display);
    result = run(host, display, files, machine_options);
    // Leaving this block gives the terminal back, whichever way it is left.
  } catch (const EndedBySignal& ended) {
    end_signal = ended.signal;
  } catch (const std::exception& failure) {
    result = Error{failure.what()};
  }
  if (screen_left_in_view) {
    // The cursor is left on the display's last row: the shell's prompt starts below it.
    (void)!write(STDOUT_FILENO, "\r\n", 2);
  }
  TellOfUnwritten(files);
  if (end_signal != 0) {
    // Ends as the signal would have ended it without the terminal to look after, so that the
    // shell sees the same status.
    signal(end_signal, SIG_DFL);
    raise(end_signal);
    return Error{"ended by signal " + std::to_string(end_signal)};
  }
  return *result;
}

Result<int> ViewOnTerminal(std::span<const uint8_t> image, const ViewOptions& options,
                           const platform::ProgramEntry& entry) {
  return RunOnTerminal(
      options,
      [&](TerminalHost& host, TerminalDisplay& /*display*/, platform::FileSystem& files,
          const platform::MachineOptions& machine_options) -> Result<int> {
        platform::Machine machine(host, files, machine_options);
        const Result<platform::LoadedProgram> program = platform::LoadProgram(machine, image);
        if (!program) {
          return Error{program.error().message};
        }
        return platform::RunProgram(machine, *program, entry);
      });
}

}  // namespace docshow::hosts
