// How an emulated PC is set up: its video mode, the program's environment and what it may run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docshow::platform {

struct MachineOptions {
  // The video mode that INT 10h function 0Fh reports; the PC never changes it.
  uint8_t video_mode = 3;
  // The DOS environment given to the program, NAME=value each. COMSPEC names the emulated
  // command interpreter, kCommandInterpreter.
  std::vector<std::string> environment = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\"};
  // When false the command interpreter cannot be loaded: DOS function 4Bh fails as for a
  // missing file, and nothing is run. For documents one does not trust.
  bool allow_commands = true;
  // Service calls (and port reads, so that a loop on the status port ends too) the program may
  // make without looking at the keyboard before the PC decides it has run away and throws
  // RunawayProgram.
  uint64_t runaway_call_limit = 50'000'000;
  // The program's own path, stored behind the environment strings as DOS 3 and later do.
  std::string program_path = "C:\\DOCSHOW.EXE";
};

inline constexpr std::string_view kCommandInterpreter = "C:\\COMMAND.COM";

}  // namespace docshow::platform
