#include "hosts/files/printer_settings.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace docshow::hosts {
namespace {

bool CommandOnPath(std::string_view command) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    return false;
  }
  std::string_view folders = path;
  while (true) {
    const size_t end = folders.find(':');
    const std::string_view folder = folders.substr(0, end);
    if (!folder.empty()) {
      const std::filesystem::path candidate = std::filesystem::path(folder) / command;
      std::error_code error;
      if (std::filesystem::is_regular_file(candidate, error) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return true;
      }
    }
    if (end == std::string_view::npos) {
      return false;
    }
    folders.remove_prefix(end + 1);
  }
}

}  // namespace

bool HostPrinterAvailable() { return CommandOnPath("lp"); }

PrinterSettings PrinterSettingsFromEnvironment() {
  // Unless a variable says otherwise, both ports print on the host's printer through its print
  // command; without one they are not there, and opening them fails as for a missing printer.
  const std::string host_printer(kHostPrinter);
  PrinterSettings settings;
  const char* lpt1 = std::getenv("DOCSHOW_LPT1");
  const char* lpt2 = std::getenv("DOCSHOW_LPT2");
  settings.lpt1 = lpt1 != nullptr ? lpt1 : host_printer;
  settings.lpt2 = lpt2 != nullptr ? lpt2 : host_printer;
  return settings;
}

}  // namespace docshow::hosts
