#include "hosts/run/run_arguments.h"

#include <CLI/CLI.hpp>

#include "hosts/files/file_io.h"
#include "platform/host_file_system.h"

namespace docshow::hosts {

platform::PrinterSettings MachineArguments::Printers() const {
  platform::PrinterSettings printers = platform::PrinterSettingsFromEnvironment();
  if (lpt1) {
    printers.lpt1 = *lpt1;
  }
  if (lpt2) {
    printers.lpt2 = *lpt2;
  }
  return printers;
}

void AddMachineOptions(CLI::App& command, MachineArguments& arguments) {
  CLI::Option* allow =
      command.add_flag("--allow-commands", arguments.allow_commands,
                       "Run the document's commands (~/X) on this computer without asking");
  command
      .add_flag("--no-commands", arguments.no_commands,
                "Refuse the document's commands without asking")
      ->excludes(allow);
  command.add_option("--lpt1", arguments.lpt1, "Where LPT1 goes: a file, a device or |COMMAND")
      ->type_name("TARGET");
  command.add_option("--lpt2", arguments.lpt2, "Where LPT2 goes: a file, a device or |COMMAND")
      ->type_name("TARGET");
}

}  // namespace docshow::hosts
