// The program's side of the BIOS and DOS calls: each function loads the registers its service
// takes, makes the interrupt call, and returns only what the caller relies on.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/machine.h"

namespace docshow::platform {

struct CursorPosition {
  uint8_t row = 0;
  uint8_t column = 0;
};

// A rectangle of the screen, corners included.
struct Window {
  uint8_t top = 0, left = 0, bottom = 0, right = 0;
};

class Pc {
 public:
  // `program_segment` is the segment of the running program (its PSP), loaded into DS for the DOS
  // calls that take an address.
  Pc(Machine& machine, uint16_t program_segment)
      : machine_(machine), program_segment_(program_segment) {}

  Machine& machine() { return machine_; }
  uint16_t program_segment() const { return program_segment_; }

  // INT 10h.
  uint8_t GetVideoMode();                                       // 0Fh
  void SetCursor(uint8_t row, uint8_t column);                  // 02h, page 0
  CursorPosition ReadCursor();                                  // 03h, page 0
  void ScrollUp(uint8_t lines, Window window, uint8_t fill);    // 06h
  void ScrollDown(uint8_t lines, Window window, uint8_t fill);  // 07h; 0 lines blanks it
  void WriteCharAndAttribute(uint8_t character, uint8_t attribute, uint16_t count);  // 09h
  void Teletype(uint8_t character);                                                  // 0Eh

  // INT 16h.
  Key ReadKey();                   // 00h: waits
  std::optional<Key> KeyStatus();  // 01h: the waiting key, left in the buffer

  // INT 1Ah 00h.
  uint32_t ReadTickCount();

  // The CRT status register and the interrupt flag, for direct video output.
  uint8_t In(uint16_t port) { return machine_.In(port); }
  void DisableInterrupts() { machine_.SetInterruptsEnabled(false); }
  void EnableInterrupts() { machine_.SetInterruptsEnabled(true); }
  void StoreWord(uint16_t segment, uint16_t offset, uint16_t value) {
    machine_.memory().Write16(segment, offset, value);
  }

  // INT 21h, with addresses in the program's segment.
  void DisplayString(uint16_t offset);                                     // 09h: '$'-terminated
  std::optional<uint16_t> CreateFile(uint16_t name_offset);                // 3Ch, attributes 0
  std::optional<uint16_t> OpenFile(uint16_t name_offset, uint8_t access);  // 3Dh
  void WriteHandle(uint16_t handle, uint16_t offset, uint16_t count);      // 40h; result not read
  void CloseHandle(uint16_t handle);                                       // 3Eh
  void ResizeMemory(uint16_t segment, uint16_t paragraphs);                // 4Ah; result not read
  // 4Bh 00h: runs the program named by the zero-terminated path at path_segment:path_offset with
  // the parameter block at block_offset. Returns when the child has ended. The result is not read.
  void Execute(uint16_t path_segment, uint16_t path_offset, uint16_t block_offset);
  [[noreturn]] void Terminate(uint8_t exit_code);  // 4Ch
  [[noreturn]] void TerminateOld();                // INT 20h

 private:
  // Registers with every segment register on the program's segment, as the program keeps them.
  Registers Regs() const;
  Registers Call(uint8_t vector, Registers regs);

  Machine& machine_;
  uint16_t program_segment_;
};

}  // namespace docshow::platform
