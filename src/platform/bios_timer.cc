// INT 1Ah: the timer tick count, read from the host's clock.
#include "platform/interrupt_vectors.h"
#include "platform/machine_impl.h"

namespace docshow::platform {

void Machine::Impl::OnCallTimer(Registers& regs) {
  switch (regs.ah()) {
    case kReadTicksFunction:
      return OnTimerReadTickCount(regs);
    default:
      ThrowUnsupported(kClockService, regs.ah());
  }
}

void Machine::Impl::OnTimerReadTickCount(Registers& regs) {
  const uint32_t ticks = host.ReadTickCount(machine);
  regs.cx = static_cast<uint16_t>(ticks >> 16);
  regs.dx = static_cast<uint16_t>(ticks);
  regs.set_al(0);  // midnight has not passed since the last read
}

}  // namespace docshow::platform
