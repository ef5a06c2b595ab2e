// The viewer: the program that a document image runs.
#pragma once

#include "platform/machine.h"
#include "platform/registers.h"

namespace docshow::core {

// The image's entry point, called with the registers DOS starts the program with (CS = DS = ES =
// the PSP segment, IP = 0100h). Runs StartUp and the viewer until the program ends through DOS
// (Machine's ProgramEnded); it never returns.
[[noreturn]] void RunViewer(platform::Machine& machine, platform::Registers& entry);

}  // namespace docshow::core
