#include "hosts/web/web_host.h"

#include "hosts/run/command_text.h"
#include "hosts/terminal/tick_clock.h"
#include "hosts/web/web_page.h"

namespace docshow::hosts {
namespace {

constexpr double kNanosecondsPerMillisecond = 1'000'000;
// Wakes a little after a tick boundary rather than a little before it, which would cost a second
// wait for the rest of the tick.
constexpr double kTickWakeMarginMs = 0.5;

double MillisecondsToNextTick() {
  const int64_t now_ns = LocalTimeOfDayNs();
  const uint32_t ticks = TicksAt(now_ns);
  const int64_t boundary_ns =
      ticks + 1 >= kTicksPerDay ? kNanosecondsPerDay : TickStartNs(ticks + 1);
  const int64_t wait_ns = boundary_ns > now_ns ? boundary_ns - now_ns : 0;
  return static_cast<double>(wait_ns) / kNanosecondsPerMillisecond + kTickWakeMarginMs;
}

}  // namespace

void WebHost::OnKeyboardWait(platform::Machine& machine, platform::KeyboardWait wait) {
  if (TypeKeys(machine)) {
    return;
  }
  Show(machine);
  if (wait == platform::KeyboardWait::kRead) {
    while (!TypeKeys(machine)) {
      web_page::WaitForInput(-1);
    }
    return;
  }
  // A program that watches the clock as well waits in ReadTickCount; one that only polls the
  // keyboard waits here.
  if (!tick_read_since_poll_) {
    web_page::WaitForInput(MillisecondsToNextTick());
    TypeKeys(machine);
  }
  tick_read_since_poll_ = false;
  // The first reading after a look at the keyboard starts a new wait (automatic scrolling takes
  // the tick it will wait from), so it must not wait into the next tick.
  last_tick_.reset();
}

uint32_t WebHost::ReadTickCount(platform::Machine& machine) {
  TypeKeys(machine);
  tick_read_since_poll_ = true;
  uint32_t ticks = TicksAt(LocalTimeOfDayNs());
  if (last_tick_ == ticks) {
    Show(machine);
    web_page::WaitForInput(MillisecondsToNextTick(), !machine.keyboard().Empty());
    TypeKeys(machine);
    ticks = TicksAt(LocalTimeOfDayNs());
  }
  last_tick_ = ticks;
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
    machine.keyboard().Type({static_cast<uint8_t>(code & 0xFF), static_cast<uint8_t>(code >> 8)});
    typed = true;
  }
  return typed;
}

void WebHost::OnCommandRefused(platform::Machine&, std::string_view command,
                               std::optional<std::string_view>) {
  web_page::ShowRefusedCommand(PrintableCommand(command));
}

}  // namespace docshow::hosts
