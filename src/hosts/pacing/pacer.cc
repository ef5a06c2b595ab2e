#include "hosts/pacing/pacer.h"

#include <algorithm>

#include "hosts/pacing/tick_clock.h"

namespace docshow::hosts {
namespace {

// Wakes a little after a tick boundary rather than a little before it, which would cost a second
// sleep for the rest of the tick; the browser's clock and timers count whole milliseconds.
constexpr int64_t kTickWakeMarginNs = 500'000;

}  // namespace

PaceWait Pacer::OnKeyboardWait(platform::KeyboardWait wait) {
  if (wait == platform::KeyboardWait::kRead) {
    return PaceWait::kForKey;
  }
  const PaceWait pace = tick_read_since_poll_ ? PaceWait::kNone : PaceWait::kUntilNextTick;
  tick_read_since_poll_ = false;
  last_tick_.reset();
  return pace;
}

PaceWait Pacer::OnTickRead(uint32_t ticks) {
  tick_read_since_poll_ = true;
  return last_tick_ == ticks ? PaceWait::kUntilNextTick : PaceWait::kNone;
}

int64_t SleepToNextTickNs(int64_t since_midnight_ns) {
  const uint32_t ticks = TicksAt(since_midnight_ns);
  // The count goes back to 0 at midnight, before it would reach kTicksPerDay.
  const int64_t boundary_ns =
      ticks + 1 >= kTicksPerDay ? kNanosecondsPerDay : TickStartNs(ticks + 1);
  return std::max<int64_t>(boundary_ns - since_midnight_ns, 0) + kTickWakeMarginNs;
}

}  // namespace docshow::hosts
