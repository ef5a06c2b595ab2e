// Showing a document image on the terminal that docshow runs in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "hosts/files/printer_settings.h"
#include "hosts/run/run_arguments.h"
#include "image/result.h"
#include "platform/file_system.h"
#include "platform/loader.h"

namespace docshow::hosts {

struct ViewOptions {
  // Mode 7 and the monochrome display instead of mode 3 in colour.
  bool monochrome = false;
  // What becomes of the document's commands.
  platform::CommandPolicy commands = platform::CommandPolicy::kAsk;
  PrinterSettings printers;
  // Folder that DOS file names are relative to.
  std::filesystem::path working_directory = ".";
  // The image's own file, which the program may not write (empty: none).
  std::filesystem::path image_file;
};

// Runs the program file `image` (already checked) with `entry` on an emulated PC shown on this
// terminal, and returns its exit code once it has ended and the terminal is as it was before.
// Errors: standard input or output is not a terminal, curses does not know the terminal, the
// file does not load, the program runs away or misuses the PC. A signal that ends the run (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT) ends the process by that signal once the terminal is given back.
Result<int> ViewOnTerminal(std::span<const uint8_t> image, const ViewOptions& options,
                           const platform::ProgramEntry& entry);

class TerminalDisplay;
class TerminalHost;

// What ViewOnTerminal and the watching view share: takes the terminal, hands `run` the host, the
// display (for the watching view's notes below the screen), the file system and the PC's options
// that `options` give, and gives the terminal back whichever way `run` ends, with the same errors
// and signals as ViewOnTerminal.
using TerminalRun = std::function<Result<int>(TerminalHost& host, TerminalDisplay& display,
                                              platform::FileSystem& files,
                                              const platform::MachineOptions& machine_options)>;
Result<int> RunOnTerminal(const ViewOptions& options, const TerminalRun& run);

}  // namespace docshow::hosts
