// Starting a program file as DOS starts an EXE.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "image/result.h"
#include "platform/machine.h"

namespace docshow::platform {

struct LoadedProgram {
  uint16_t psp_segment = 0;
  // CS:IP, SS:SP from the header (relocated), DS = ES = the PSP segment.
  Registers entry;
};

// Checks the MZ header, allocates the program's memory block as DOS does (refusing a file whose
// minimum allocation does not fit), builds the PSP (environment segment at 2Ch, the two default
// FCBs, the command tail at 80h), copies the load image to PSP + 10h and relocates the entry
// registers. A file that is not a document image (wrong signature, truncated, sizes that
// disagree with the header, relocations) is refused with an error that says what is wrong.
Result<LoadedProgram> LoadProgram(Machine& machine, std::span<const uint8_t> file,
                                  std::string_view command_line = {});

// The code a loaded program runs, given its entry registers. For a document image this is the
// viewer; it ends the program through DOS (ProgramEnded) rather than by returning.
using ProgramEntry = std::function<void(Machine&, Registers&)>;

// Runs the program until it ends and returns its exit code. Should `entry` return, the program
// ends with exit code 0, as the entry stub's DOS function 4Ch does. Exceptions other than
// ProgramEnded (a host stopping the run, RunawayProgram) pass through.
int RunProgram(Machine& machine, const LoadedProgram& program, const ProgramEntry& entry);

}  // namespace docshow::platform
