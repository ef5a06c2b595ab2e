// What the commands that run a document image (play, view) share on their command lines: the
// image, read and checked before anything runs, and the options of the PC it runs on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/files/host_file_system.h"
#include "image/result.h"
#include "platform/file_system.h"
#include "platform/machine_options.h"

namespace CLI {
class App;
}

namespace docshow::hosts {

// `file`, the bytes of `path`, if it is a document image; else an error naming the file and
// saying what is wrong with it. An image whose own 8086 code is not this docshow's is shown all
// the same, with one line on standard error, from `command` (play, view...), that says so.
Result<std::vector<uint8_t>> CheckedDocumentImage(const std::string& command,
                                                  const std::string& path,
                                                  std::vector<uint8_t> file);

// --allow-commands, --no-commands, --lpt1 and --lpt2.
struct MachineArguments {
  // What becomes of the document's commands (~/X): kAllow for --allow-commands, kRefuse for
  // --no-commands; nullopt when neither is given, and the command's own default holds.
  std::optional<platform::CommandPolicy> commands;
  std::optional<std::string> lpt1;
  std::optional<std::string> lpt2;
  // The printer ports as the environment sets them, each replaced by its option when given.
  PrinterSettings Printers() const;
};

// What the user is told of a file or printer port that what a document wrote did not reach: one
// sentence, with how to give a port a target where it has none.
std::string DescribeUnwritten(const Unwritten& problem);

// Adds the options of MachineArguments to `command`; they are stored into `arguments`, which
// must live until the command has run.
void AddMachineOptions(CLI::App& command, MachineArguments& arguments);

}  // namespace docshow::hosts
