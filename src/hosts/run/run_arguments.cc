/*
 * Handles what surrounds the running of a document image: options are registered on a command,
 * printer targets are settled, the file is checked, and output that got nowhere is described. The
 * parser writes straight into the caller's MachineArguments, so its fields and Printers() mean
 * something only after parsing.
 */
#include "hosts/run/run_arguments.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "hosts/files/file_io.h"
#include "hosts/files/host_file_system.h"
#include "image/check.h"
#include "image/format.h"
#include "image/layout.h"

namespace docshow::hosts {

// Hands the same bytes back unchanged when the check passes; differing viewer code brings a
// message but no error.
Result<std::vector<uint8_t>> CheckedDocumentImage(const std::string& command,
                                                  const std::string& path,
                                                  std::vector<uint8_t> file) {
  // Refused before anything runs, with the checker's own words.
  if (const Result<image::ImageInfo> info = image::CheckImageForViewer(file); !info) {
    return Error{path + ": " + info.error().message};
  }
  // docshow runs none of an image's own code, so another's code is no danger: the text shows as
  // docshow's viewer shows it, and the reader is told once.
  if (const std::optional<uint32_t> offset = image::ForeignViewerCodeOffset(file)) {
    std::cerr << "docshow " << command << ": " << path
              << ": the viewer code is not docshow's (it differs at byte "
              << image::Hex(*offset - image::kFileToSegment)
              << " of the file); showing its text with docshow's viewer\n";
  }
  return file;
}

// An option counts as given when it holds a value, so even an empty string replaces the
// environment's setting.
PrinterSettings MachineArguments::Printers() const {
  PrinterSettings printers = PrinterSettingsFromEnvironment();
  if (lpt1) {
    printers.lpt1 = *lpt1;
  }
  if (lpt2) {
    printers.lpt2 = *lpt2;
  }
  return printers;
}

// The missing target is tested first, since such a port's name also starts with "LPT" and would
// otherwise get the general wording without the advice.
std::string DescribeUnwritten(const Unwritten& problem) {
  if (problem.port_without_target) {
    const bool first = problem.name == "LPT1";
    return "what was written to " + problem.name +
           " went nowhere: it has no printer here. Set DOCSHOW_" + problem.name + " or give --" +
           (first ? "lpt1" : "lpt2") + " TARGET (a file, a device or |COMMAND).";
  }
  if (problem.name.starts_with("LPT")) {
    return "what was written to " + problem.name + " went nowhere: " + problem.reason;
  }
  return "did not write " + problem.name + ": " + problem.reason;
}

// The callbacks keep a reference to `arguments` and run during parsing. If neither flag is given,
// `commands` stays empty.
void AddMachineOptions(CLI::App& command, MachineArguments& arguments) {
  CLI::Option* allow = command.add_flag_callback(
      "--allow-commands", [&arguments] { arguments.commands = platform::CommandPolicy::kAllow; },
      "Run the document's commands (~/X) on this computer without asking");
  // Added after --allow-commands because it needs that option's pointer: excludes() makes giving
  // both flags a parse error, so neither silently overrides the other.
  command
      .add_flag_callback(
          "--no-commands", [&arguments] { arguments.commands = platform::CommandPolicy::kRefuse; },
          "Refuse the document's commands without asking")
      ->excludes(allow);
  command.add_option("--lpt1", arguments.lpt1, "Where LPT1 goes: a file, a device or |COMMAND")
      ->type_name("TARGET");
  command.add_option("--lpt2", arguments.lpt2, "Where LPT2 goes: a file, a device or |COMMAND")
      ->type_name("TARGET");
}

}  // namespace docshow::hosts
