// INT 21h dispatch, console output and program termination.
#include "platform/interrupt_vectors.h"
#include "platform/machine_impl.h"

namespace docshow::platform {

void Machine::Impl::OnCallDos(Registers& regs) {
  switch (regs.ah()) {
    case 0x09:
      return OnDosDisplayString(regs);
    case 0x3C:
      return OnDosCreateFile(regs);
    case 0x3D:
      return OnDosOpenFile(regs);
    case 0x3E:
      return OnDosCloseHandle(regs);
    case 0x40:
      return OnDosWriteHandle(regs);
    case 0x4A:
      return OnDosResizeMemory(regs);
    case 0x4B:
      return OnDosExecute(regs);
    case 0x4C:
      return OnDosTerminate(regs);
    default:
      ThrowUnsupported(kDosService, regs.ah());
  }
}

void Machine::Impl::OnDosDisplayString(Registers& regs) {
  // Find the '$' first so that a string without one prints nothing before the fault.
  uint32_t length = 0;
  while (memory.Read8(regs.ds, static_cast<uint16_t>(regs.dx + length)) != '$') {
    if (++length > 0xFFFF) {
      throw ProgramFault("INT 21h function AH=09h: no '$' ends the string at " +
                         std::to_string(regs.ds) + ":" + std::to_string(regs.dx));
    }
  }
  for (uint32_t index = 0; index < length; ++index) {
    ConsoleWrite(memory.Read8(regs.ds, static_cast<uint16_t>(regs.dx + index)));
  }
  regs.set_al('$');
}

void Machine::Impl::CloseAllHandles() {
  for (HandleEntry& entry : handles) {
    if (entry.kind == HandleEntry::Kind::kFile) {
      files.Close(entry.file);
    }
    entry.kind = HandleEntry::Kind::kClosed;
  }
}

// DOS closes the program's handles when it ends, which is when spooled printer output goes out.
void Machine::Impl::OnDosTerminate(Registers& regs) {
  CloseAllHandles();
  throw ProgramEnded{regs.al()};
}

void Machine::Impl::OnTerminateOld(Registers&) {
  CloseAllHandles();
  throw ProgramEnded{0};
}

}  // namespace docshow::platform
