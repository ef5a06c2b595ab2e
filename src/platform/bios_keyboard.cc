// INT 16h: the keyboard services. The host is asked for keys only when the program waits on an
// empty buffer, so a front-end can type keys, advance its clock or end the run at that moment.
#include "platform/interrupt_vectors.h"
#include "platform/machine_impl.h"

namespace docshow::platform {
namespace {

void PutKey(Registers& regs, Key key) {
  regs.set_al(key.character);
  regs.set_ah(key.scan);
}

}  // namespace

void Machine::Impl::OnCallKeyboard(Registers& regs) {
  switch (regs.ah()) {
    case kReadKeyFunction:
      return OnKeyboardRead(regs);
    case kKeyStatusFunction:
      return OnKeyboardStatus(regs);
    default:
      ThrowUnsupported(kKeyboardService, regs.ah());
  }
}

void Machine::Impl::OnKeyboardRead(Registers& regs) {
  empty_polls = 0;
  Key key;
  // A host that returns without typing is asked again: the program cannot go on without a key.
  while (!keyboard.Take(key)) {
    host.OnKeyboardWait(machine, KeyboardWait::kRead);
  }
  PutKey(regs, key);
}

void Machine::Impl::OnKeyboardStatus(Registers& regs) {
  Key key;
  if (!keyboard.Peek(key)) {
    // One empty look is part of normal work (is a key there before I go on?); a second one with
    // no read in between means the program is polling, and only then is the host told.
    if (++empty_polls < 2) {
      regs.zero = true;
      return;
    }
    host.OnKeyboardWait(machine, KeyboardWait::kPoll);
    if (!keyboard.Peek(key)) {
      regs.zero = true;
      return;
    }
  }
  regs.zero = false;
  PutKey(regs, key);
}

}  // namespace docshow::platform
