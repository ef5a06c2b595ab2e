/*
 * Answers the emulated PC's keyboard waits and tick reads in a browser page. Both first move the
 * page's keys into the PC's buffer, then let the Pacer decide whether the program sleeps, and show
 * the screen before any sleep so that the reader does not look at an old one.
 */
#include "hosts/web/web_host.h"

#include "hosts/codes/command_lines.h"
#include "hosts/pacing/tick_clock.h"
#include "hosts/web/web_page.h"

namespace docshow::hosts {
namespace {

constexpr double kNanosecondsPerMillisecond = 1'000'000;

double MillisecondsToNextTick() {
  return static_cast<double>(SleepToNextTickNs(LocalTimeOfDayNs())) / kNanosecondsPerMillisecond;
}

}  // namespace

void WebHost::OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait wait) {
  // With a new key in the buffer the program can go on at once, so nothing is shown and the Pacer
  // is not asked.
  if (TypeKeys(machine)) {
    return;
  }
  Show(machine);
  switch (pacer_.OnKeyboardWait(wait)) {
    case PaceWait::kForKey:
      // A wait that ends without a key typed goes back to sleep.
      while (!TypeKeys(machine)) {
        web_page::WaitForInput(-1);
      }
      break;
    case PaceWait::kUntilNextTick:
      web_page::WaitForInput(MillisecondsToNextTick());
      TypeKeys(machine);
      break;
    case PaceWait::kNone:
      break;
  }
}

uint32_t WebHost::ReadTickCount(platform::Machine& machine) {
  TypeKeys(machine);
  uint32_t ticks = TicksAt(LocalTimeOfDayNs());
  if (pacer_.OnTickRead(ticks) == PaceWait::kUntilNextTick) {
    Show(machine);
    web_page::WaitForInput(MillisecondsToNextTick(), !machine.keyboard().Empty());
    TypeKeys(machine);
    // Time has passed during the wait, so the count is read again; the Pacer is then told the
    // value that is really returned.
    ticks = TicksAt(LocalTimeOfDayNs());
  }
  pacer_.OnTickGiven(ticks);
  return ticks;
}

bool WebHost::TypeKeys(platform::Machine& machine) {
  bool typed = false;
  // A key taken from the page that does not fit is lost, as on a PC with a full buffer; the page
  // hands over no more than the buffer's room.
  while (machine.keyboard().Count() < platform::Keyboard::kCapacity) {
    const int code = web_page::TakeKey();
    if (code < 0) {
      break;
    }
    // The low byte goes first: code 0x1C0D is typed as 0x0D, 0x1C.
    machine.keyboard().Type({static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)});
    typed = true;
  }
  return typed;
}

void WebHost::OnCommandRefused(platform::Machine&, std::string_view command,
                               std::optional<std::string_view>) {
  web_page::ShowRefusedCommand(codes::PrintableCommand(command));
}

}  // namespace docshow::hosts
