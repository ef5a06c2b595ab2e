/*
 * Routes a program's interrupt calls and port reads to the emulated services, and gives front-ends
 * and the loader access to the machine's state. Machine is a thin shell: memory, keyboard,
 * options, handles and counters live in its Impl. An interrupt call passes the trace, the
 * interrupt-flag check and the runaway count, in that order, before its vector picks a service.
 * Calls that cannot be served end in an exception rather than an error code.
 */
#include <cstdio>
#include <utility>

#include "platform/bios_data_area.h"
#include "platform/interrupt_vectors.h"
#include "platform/machine_impl.h"

namespace docshow::platform {

std::string DescribeCall(uint8_t vector, uint8_t function) {
  char text[48];
  if (vector == kDosTerminate) {
    std::snprintf(text, sizeof text, "INT 20h");
  } else {
    std::snprintf(text, sizeof text, "INT %02Xh function AH=%02Xh", vector, function);
  }
  return text;
}

void ThrowUnsupported(uint8_t vector, uint8_t function) {
  throw UnsupportedService(DescribeCall(vector, function) + " is not provided by this PC");
}

// The Keyboard constructor writes the empty buffer's head and tail into `memory`, so `memory` must
// be constructed before `keyboard`.
Machine::Impl::Impl(Machine& owner, Host& host_in, FileSystem& files_in, MachineOptions options_in)
    : machine(owner),
      host(host_in),
      files(files_in),
      options(std::move(options_in)),
      keyboard(memory) {
  // A000h paragraphs at 64 to the kilobyte give 640.
  memory.Write16(bda::kSegment, bda::kMemorySizeKb, kConventionalMemoryTop / 64);
  memory.Write16(bda::kSegment, bda::kKeyboardBufferStart, bda::kKeyboardBuffer);
  memory.Write16(bda::kSegment, bda::kKeyboardBufferLimit, bda::kKeyboardBufferEnd);
  ResetVideo();
  for (int handle = 0; handle <= 2; ++handle) {
    handles[handle].kind = HandleEntry::Kind::kConsole;
  }
  handles[3].kind = handles[4].kind = HandleEntry::Kind::kUnattached;
}

void Machine::Impl::Interrupt(uint8_t vector, Registers& regs) {
  // The trace comes before every check, so it also sees the calls that are then refused.
  if (trace) {
    trace(vector, regs);
  }
  // The program disables interrupts only around a store to video memory; a service called
  // before the STI means the STI is missing, and on a PC the timer tick would stop.
  if (!interrupts_enabled) {
    throw ProgramFault(DescribeCall(vector, regs.ah()) +
                       " was called with interrupts disabled (a CLI without its STI)");
  }
  // Any keyboard function resets the count, even a mere look at the key status, so a program that
  // polls for a key is not taken for a runaway.
  if (vector == kKeyboardService) {
    calls_without_keyboard = 0;
  } else {
    CountServiceCall();
  }
  switch (vector) {
    case kVideoService:
      OnCallVideo(regs);
      return;
    case kKeyboardService:
      OnCallKeyboard(regs);
      return;
    case kClockService:
      OnCallTimer(regs);
      return;
    case kDosTerminate:
      OnTerminateOld(regs);
      return;
    case kDosService:
      OnCallDos(regs);
      return;
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "INT %02Xh is not provided by this PC", vector);
      throw UnsupportedService(text);
    }
  }
}

void Machine::Impl::CountServiceCall() {
  // The count goes up before the comparison: with a limit of 3, three calls pass and the fourth
  // throws. It stays above the limit until a keyboard call resets it.
  if (++calls_without_keyboard > options.runaway_call_limit) {
    throw RunawayProgram("the program made more than " +
                         std::to_string(options.runaway_call_limit) +
                         " service calls without looking at the keyboard: it has run away");
  }
}

// `impl_` is still null while Impl's constructor runs, so nothing called from there may use a
// Machine method that goes through it.
Machine::Machine(Host& host, FileSystem& files, MachineOptions options)
    : impl_(std::make_unique<Impl>(*this, host, files, std::move(options))) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Machine::~Machine() = default;

void Machine::Interrupt(uint8_t vector, Registers& regs) { impl_->Interrupt(vector, regs); }

// Unlike Interrupt, this does not check the interrupt flag, so a program may poll the status port
// between CLI and STI.
uint8_t Machine::In(uint16_t port) {
  // A program stuck waiting on a port makes no service calls, so reads count towards the
  // runaway limit too.
  impl_->CountServiceCall();
  const bool monochrome = impl_->options.video_mode == video::kMonochromeMode;
  if (port == video::kColourStatusPort || (monochrome && port == video::kMonochromeStatusPort)) {
    // The retrace bit flips on every read, so both "wait while set" and "wait until set" end
    // after at most two reads.
    const bool retrace = (impl_->status_reads++ & 1) != 0;
    return retrace ? video::kStatusRetrace | video::kStatusVerticalRetrace : 0;
  }
  return 0xFF;  // nothing answers on this port
}

void Machine::SetInterruptsEnabled(bool enabled) { impl_->interrupts_enabled = enabled; }
bool Machine::InterruptsEnabled() const { return impl_->interrupts_enabled; }

Memory& Machine::memory() { return impl_->memory; }
const Memory& Machine::memory() const { return impl_->memory; }
Keyboard& Machine::keyboard() { return impl_->keyboard; }
Host& Machine::host() { return impl_->host; }
const MachineOptions& Machine::options() const { return impl_->options; }

Screen Machine::screen() const {
  Screen screen;
  screen.mode = impl_->options.video_mode;
  const Memory& memory = impl_->memory;
  const auto page = memory.Segment(impl_->VideoSegment()).subspan(Impl::CellOffset(0, 0, 0));
  for (size_t cell = 0; cell < screen.cells.size(); ++cell) {
    // Each cell takes two bytes, character first: row 1, column 1 is cell 81, at bytes 162 and
    // 163. The result is a copy that later writes to video memory do not change.
    screen.cells[cell] = {page[2 * cell], page[2 * cell + 1]};
  }
  const Impl::CursorPos cursor = impl_->Cursor(0);
  screen.cursor_row = cursor.row;
  screen.cursor_column = cursor.column;
  return screen;
}

void Machine::WriteConsole(std::string_view bytes) {
  for (const char byte : bytes) {
    impl_->ConsoleWrite(static_cast<uint8_t>(byte));
  }
}

// LoadProgram sets the block but RunProgram sets the segment, so between the two calls the segment
// still has its earlier value.
uint16_t Machine::program_segment() const { return impl_->program_segment; }
void Machine::set_program_segment(uint16_t segment) { impl_->program_segment = segment; }
MemoryBlock Machine::program_block() const { return impl_->program_block; }
void Machine::set_program_block(MemoryBlock block) { impl_->program_block = block; }
void Machine::SetTrace(InterruptTrace trace) { impl_->trace = std::move(trace); }

}  // namespace docshow::platform
