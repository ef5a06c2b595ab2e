// How an emulated PC is set up: its video mode, the program's environment and what it may run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docshow::platform {

// Whether a document's command may run on the host, for the whole run. A command refused goes the
// way of an interpreter that cannot be loaded: DOS function 4Bh fails as for a missing file.
enum class CommandPolicy : uint8_t {
  kRefuse,  // refused without asking; the host is told (Host::OnCommandRefused)
  kAsk,     // the host is asked each time (Host::AskWhetherToRun)
  kAllow,   // run without asking
};

// Why the PC never hands `command` to its host, whatever the policy, or nullopt. A NUL byte would
// end the command there for a shell, so that what ran would differ from what the reader was
// shown; such a command is refused rather than cut.
inline std::optional<std::string_view> NeverRunReason(std::string_view command) {
  if (command.find('\0') != std::string_view::npos) {
    return "it holds a NUL byte, where a shell would end the command";
  }
  return std::nullopt;
}

struct MachineOptions {
  // The video mode that INT 10h function 0Fh reports; the PC never changes it.
  uint8_t video_mode = 3;
  // The DOS environment given to the program, NAME=value each. COMSPEC names the emulated
  // command interpreter, kCommandInterpreter.
  std::vector<std::string> environment = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\"};
  // What becomes of the commands given to the command interpreter. Refused unless the host says
  // otherwise: a document one does not trust runs nothing.
  CommandPolicy commands = CommandPolicy::kRefuse;
  // Service calls (and port reads, so that a loop on the status port ends too) the program may
  // make without looking at the keyboard before the PC decides it has run away and throws
  // RunawayProgram.
  uint64_t runaway_call_limit = 50'000'000;
  // The program's own path, stored behind the environment strings as DOS 3 and later do.
  std::string program_path = "C:\\DOCSHOW.EXE";
};

inline constexpr std::string_view kCommandInterpreter = "C:\\COMMAND.COM";

}  // namespace docshow::platform
