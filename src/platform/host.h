// What the emulated PC needs of the machine it runs on: keys, the clock, a speaker, and a way to
// run the command lines that the emulated command interpreter is given.
//
// A front-end implements this interface: the terminal front-end with real keys and time, the
// player with a key script and a virtual clock. The PC calls it only from its BIOS and DOS
// services, always on the thread that runs the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace docshow::platform {

class Machine;

// Why the keyboard service is asking the host for keys.
enum class KeyboardWait : uint8_t {
  // INT 16h function 00h found the buffer empty: the program cannot go on without a key. The host
  // types at least one key (Machine::keyboard().Type) or ends the run by throwing.
  kRead,
  // INT 16h function 01h found the buffer empty a second time with no key read in between: the
  // program is polling. The host may type keys, idle until the next tick, or end the run.
  kPoll,
};

// The tick count at which the BIOS starts the next day: a reading of the count stays below it.
inline constexpr uint32_t kTicksPerDay = 0x1800B0;

class Host {
 public:
  virtual ~Host() = default;

  // The program waits for input with an empty keyboard buffer; see KeyboardWait.
  virtual void OnKeyboardWait(Machine& machine, KeyboardWait wait) = 0;

  // INT 1Ah function 00h: timer ticks since midnight (about 18.2 a second, below kTicksPerDay).
  virtual uint32_t ReadTickCount(Machine& machine) = 0;

  // The teletype was given a BEL.
  virtual void Beep() {}

  // Asked, only under CommandPolicy::kAsk, before the emulated command interpreter is loaded for
  // `command` (what followed "/C "): true lets it run; false refuses it, and the load fails as
  // for an interpreter that is not there. A host with no one to ask is never given kAsk.
  virtual bool AskWhetherToRun(Machine& machine, std::string_view command) = 0;

  // Told of a command refused without a question, just before the load fails: `reason` is
  // NeverRunReason's (refused under every policy), or nullopt when kRefuse refused it.
  virtual void OnCommandRefused(Machine& machine, std::string_view command,
                                std::optional<std::string_view> reason) = 0;

  // The emulated command interpreter runs `command` (what followed "/C " in its command tail) and
  // returns once it has ended. Output meant for the user goes where the host decides: the real
  // terminal, or the emulated console through Machine::WriteConsole.
  virtual void RunShellCommand(Machine& machine, std::string_view command) = 0;
};

}  // namespace docshow::platform
