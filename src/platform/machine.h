// The emulated PC: real-mode memory, the BIOS services of the video, keyboard and timer, text-mode
// video memory with its CRT status port, and the DOS services a document image uses.
//
// The program calls it at the register level, as it would call the real BIOS and DOS: it loads
// the registers that a service takes, calls Interrupt, and reads back the registers the service
// defines. Front-ends see only the screen (Screen), the keyboard buffer (keyboard) and what the
// Host interface brings to them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/host.h"
#include "platform/registers.h"

namespace docshow::platform {

// A key as the BIOS keyboard service reports it.
struct Key {
  uint8_t character = 0;
  uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

// The real-mode address space: 1 MB and the 64 KB above it that a segment:offset pair can reach.
class Memory {
 public:
  static constexpr uint32_t kSize = 0x110000;
  static constexpr uint32_t Linear(uint16_t segment, uint16_t offset) {
    return uint32_t{segment} * 16 + offset;
  }

  Memory();
  uint8_t Read8(uint16_t segment, uint16_t offset) const;
  void Write8(uint16_t segment, uint16_t offset, uint8_t value);
  uint16_t Read16(uint16_t segment, uint16_t offset) const;  // little-endian, wraps in segment
  void Write16(uint16_t segment, uint16_t offset, uint16_t value);
  // The 64 KB that segment:0000..segment:FFFF address.
  std::span<uint8_t, 0x10000> Segment(uint16_t segment);
  std::span<const uint8_t, 0x10000> Segment(uint16_t segment) const;

 private:
  struct Free {
    void operator()(uint8_t* bytes) const;
  };
  // From calloc: the pages come zeroed from the system and take memory only once written, so a
  // program that uses 64 KB costs 64 KB, not the whole megabyte.
  std::unique_ptr<uint8_t[], Free> bytes_;
};

// The BIOS keyboard buffer in the BIOS data area: room for 15 keys.
class Keyboard {
 public:
  explicit Keyboard(Memory& memory);
  static constexpr int kCapacity = 15;
  // Types a key into the buffer; false (and the key is lost, as on a PC) when it is full.
  bool Type(Key key);
  bool Empty() const;
  int Count() const;
  void Clear();

 private:
  friend class Machine;
  bool Peek(Key& key) const;
  bool Take(Key& key);
  Memory& memory_;
};

// One cell of the text screen.
struct Cell {
  uint8_t character = 0;
  uint8_t attribute = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// What a front-end shows: page 0 of the text screen of the current mode and the BIOS cursor.
struct Screen {
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  uint8_t mode = 3;
  std::array<Cell, kRows * kColumns> cells{};
  int cursor_row = 0;
  int cursor_column = 0;
  const Cell& at(int row, int column) const { return cells[row * kColumns + column]; }
};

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

// A block of conventional memory as DOS hands it out: its first paragraph and its size.
struct MemoryBlock {
  uint16_t segment = 0;
  uint16_t paragraphs = 0;
  friend bool operator==(const MemoryBlock&, const MemoryBlock&) = default;
};

// The first segment past conventional memory: DOS blocks end here at the latest.
inline constexpr uint16_t kConventionalMemoryTop = 0xA000;

// Observes an interrupt call before its service runs.
using InterruptTrace = std::function<void(uint8_t vector, const Registers& regs)>;

// Thrown when the program misuses a service it relies on: calling a service with interrupts
// disabled (a CLI without its STI), or a '$' string with no '$' in its segment.
class ProgramFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
