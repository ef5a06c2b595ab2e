// Where the emulated PC's printer ports go on the host: to a file or device, to a print command,
// or nowhere; by default to the host's printer through lp.
#pragma once

#include <string>
#include <string_view>

namespace docshow::hosts {

// Where the printer ports go on the host. Each is empty (the port is not there: opening it fails),
// "|COMMAND" (the text is piped to a print command, such as "lp", when the handle is closed), or
// a path of a file or device that the text is appended to.
struct PrinterSettings {
  std::string lpt1;
  std::string lpt2;
};

// The host's printer, through its print command. A port with this target is not there when no lp
// command is on PATH; that is looked up only when the port is opened, not at start-up.
inline constexpr std::string_view kHostPrinter = "|lp";

// Whether an lp command is on PATH.
bool HostPrinterAvailable();

// The printer ports from DOCSHOW_LPT1 and DOCSHOW_LPT2 (set but empty: the port is not there).
// Unset, each is kHostPrinter.
PrinterSettings PrinterSettingsFromEnvironment();

}  // namespace docshow::hosts
