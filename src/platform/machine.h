// The emulated PC: real-mode memory, the BIOS services of the video, keyboard and timer, text-mode
// video memory with its CRT status port, and the DOS services a document image uses.
//
// The program calls it at the register level, as it would call the real BIOS and DOS: it loads
// the registers that a service takes, calls Interrupt, and reads back the registers the service
// defines. Front-ends see only the screen (Screen), the keyboard buffer (keyboard) and what the
// Host interface brings to them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/machine_options.h"
#include "platform/memory.h"
#include "platform/memory_block.h"
#include "platform/program_faults.h"
#include "platform/registers.h"
#include "platform/text_screen.h"

namespace docshow::platform {

// Observes an interrupt call before its service runs.
using InterruptTrace = std::function<void(uint8_t vector, const Registers& regs)>;

class Machine {
 public:
  Machine(Host& host, FileSystem& files, MachineOptions options = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // INT vector with the caller's registers: the service reads what its table says the caller
  // passes and sets what the caller relies on. Vectors 10h, 16h, 1Ah, 20h and 21h; anything else
  // throws UnsupportedService, a call with interrupts disabled ProgramFault.
  void Interrupt(uint8_t vector, Registers& regs);
  // IN AL, port. The CRT status port of the adapter (3DAh, and 3BAh in mode 7) gives a retrace
  // bit 0 that flips on every read; other ports read FFh.
  uint8_t In(uint16_t port);
  // CLI and STI.
  void SetInterruptsEnabled(bool enabled);
  bool InterruptsEnabled() const;

  Memory& memory();
  const Memory& memory() const;
  Keyboard& keyboard();
  Host& host();
  const MachineOptions& options() const;

  // The screen as the adapter of the current mode shows it (B000h for mode 7, B800h otherwise).
  Screen screen() const;
  // Writes text to the console as DOS does for standard output: through the BIOS teletype.
  void WriteConsole(std::string_view bytes);

  // The program segment of the program now running (set by the loader), 0 before.
  uint16_t program_segment() const;
  void set_program_segment(uint16_t segment);

  // The running program's memory block, which DOS function 4Ah resizes. The loader sets it; it
  // starts at the program's PSP. Empty (0, 0) before a program is loaded.
  MemoryBlock program_block() const;
  void set_program_block(MemoryBlock block);

  // Called with every interrupt call before its service runs; an empty function removes it.
  void SetTrace(InterruptTrace trace);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace docshow::platform
