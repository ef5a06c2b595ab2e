/*
 * Turns typed calls into interrupts. A method starts from Regs(), fills in the registers its
 * service reads, hands them to Call(), and picks any answer out of the copy that comes back. No
 * register carries over from one call to the next, so the methods share just the machine and the
 * program's segment. Methods that return void drop whatever the service reports, errors included.
 */
#include "platform/pc.h"

#include "platform/interrupt_vectors.h"

namespace docshow::platform {
namespace {

// The first argument lands in the high half: Pack(0x3D, 2) gives 3D02h, function 3Dh in AH and 2
// in AL.
uint16_t Pack(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

// Creating (3Ch) and opening (3Dh) a file: the handle in AX, or nothing when DOS sets the carry.
std::optional<uint16_t> HandleOf(const Registers& r) {
  // With carry set AX holds an error code; 2, file not found, would otherwise pass for handle 2.
  if (r.carry) {
    return std::nullopt;
  }
  return r.ax;
}

// Scrolling up (06h) and down (07h) take the same registers.
void LoadScroll(Registers& r, uint8_t function, uint8_t lines, Window window, uint8_t fill) {
  r.ax = Pack(function, lines);
  r.set_bh(fill);
  // Row goes in the high byte, column in the low: a window from 1,0 to 24,79 gives CX=0100h and
  // DX=184Fh.
  r.cx = Pack(window.top, window.left);
  r.dx = Pack(window.bottom, window.right);
}

}  // namespace

Registers Pc::Regs() const {
  Registers r;
  r.cs = r.ds = r.es = r.ss = program_segment_;
  return r;
}

Registers Pc::Call(uint8_t vector, Registers regs) {
  // The service writes its results into this by-value copy, so the caller's registers change only
  // if it assigns the return value.
  machine_.Interrupt(vector, regs);
  return regs;
}

uint8_t Pc::GetVideoMode() {
  Registers r = Regs();
  r.set_ah(0x0F);
  return Call(kVideoService, r).al();
}

void Pc::SetCursor(uint8_t row, uint8_t column) {
  Registers r = Regs();
  r.set_ah(0x02);
  r.set_bh(0);
  r.dx = Pack(row, column);
  Call(kVideoService, r);
}

CursorPosition Pc::ReadCursor() {
  Registers r = Regs();
  r.set_ah(0x03);
  r.set_bh(0);
  r = Call(kVideoService, r);
  return {r.dh(), r.dl()};
}

void Pc::ScrollUp(uint8_t lines, Window window, uint8_t fill) {
  Registers r = Regs();
  LoadScroll(r, 0x06, lines, window, fill);
  Call(kVideoService, r);
}

void Pc::ScrollDown(uint8_t lines, Window window, uint8_t fill) {
  Registers r = Regs();
  LoadScroll(r, kScrollDownFunction, lines, window, fill);
  Call(kVideoService, r);
}

void Pc::WriteCharAndAttribute(uint8_t character, uint8_t attribute, uint16_t count) {
  Registers r = Regs();
  r.ax = Pack(0x09, character);
  r.bx = Pack(0, attribute);
  r.cx = count;
  Call(kVideoService, r);
}

void Pc::Teletype(uint8_t character) {
  Registers r = Regs();
  r.ax = Pack(0x0E, character);
  r.set_bh(0);
  Call(kVideoService, r);
}

Key Pc::ReadKey() {
  Registers r = Regs();
  r.set_ah(kReadKeyFunction);
  r = Call(kKeyboardService, r);
  return {r.al(), r.ah()};
}

std::optional<Key> Pc::KeyStatus() {
  Registers r = Regs();
  r.set_ah(kKeyStatusFunction);
  r = Call(kKeyboardService, r);
  // The zero flag means an empty buffer, so AX holds no key to return.
  if (r.zero) {
    return std::nullopt;
  }
  return Key{r.al(), r.ah()};
}

uint32_t Pc::ReadTickCount() {
  Registers r = Regs();
  r.set_ah(kReadTicksFunction);
  r = Call(kClockService, r);
  // CX is the high word: CX=1 and DX=2 make 65538.
  return uint32_t{r.cx} << 16 | r.dx;
}

void Pc::DisplayString(uint16_t offset) {
  Registers r = Regs();
  r.set_ah(0x09);
  r.dx = offset;
  Call(kDosService, r);
}

// As in DOS, creating a file that already exists empties it.
std::optional<uint16_t> Pc::CreateFile(uint16_t name_offset) {
  Registers r = Regs();
  r.set_ah(0x3C);
  r.cx = 0;
  r.dx = name_offset;
  return HandleOf(Call(kDosService, r));
}

std::optional<uint16_t> Pc::OpenFile(uint16_t name_offset, uint8_t access) {
  Registers r = Regs();
  r.ax = Pack(0x3D, access);
  r.dx = name_offset;
  return HandleOf(Call(kDosService, r));
}

void Pc::WriteHandle(uint16_t handle, uint16_t offset, uint16_t count) {
  Registers r = Regs();
  r.set_ah(0x40);
  r.bx = handle;
  r.cx = count;
  r.dx = offset;
  Call(kDosService, r);
}

void Pc::CloseHandle(uint16_t handle) {
  Registers r = Regs();
  r.set_ah(0x3E);
  r.bx = handle;
  Call(kDosService, r);
}

void Pc::ResizeMemory(uint16_t segment, uint16_t paragraphs) {
  Registers r = Regs();
  r.set_ah(0x4A);
  r.bx = paragraphs;
  r.es = segment;
  Call(kDosService, r);
}

void Pc::Execute(uint16_t path_segment, uint16_t path_offset, uint16_t block_offset) {
  Registers r = Regs();
  r.ax = 0x4B00;
  r.dx = path_offset;
  r.bx = block_offset;
  // Only the path may lie outside the program's segment; ES keeps it, since the parameter block is
  // read from ES:BX.
  r.ds = path_segment;
  Call(kDosService, r);
}

void Pc::Terminate(uint8_t exit_code) {
  Registers r = Regs();
  r.ax = Pack(0x4C, exit_code);
  // ProgramEnded is thrown inside this call and passes through to whoever runs the program.
  Call(kDosService, r);
  throw ProgramEnded{exit_code};  // not reached: the service does not return
}

void Pc::TerminateOld() {
  Registers r = Regs();
  Call(kDosTerminate, r);
  throw ProgramEnded{0};  // not reached: the service does not return
}

}  // namespace docshow::platform
