// How a run of a program on the emulated PC ends other than by returning: the program's own
// end, and the faults the PC reports.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace docshow::platform {

// Thrown by INT 21h function 4Ch and INT 20h: the program has ended. They do not return.
struct ProgramEnded {
  uint8_t exit_code = 0;
};

// Thrown when the program goes on for long without looking at the keyboard.
class RunawayProgram : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown for a service the PC does not provide (an unknown interrupt or function): a fault in the
// program, reported rather than ignored.
class UnsupportedService : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown when the program misuses a service it relies on: calling a service with interrupts
// disabled (a CLI without its STI), or a '$' string with no '$' in its segment.
class ProgramFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace docshow::platform
