#include "hosts/pacing/tick_clock.h"

#include <time.h>

#include <algorithm>

namespace docshow::hosts {
namespace {

constexpr int64_t kTimerHz = 1'193'180;
constexpr int64_t kTimerDivisor = 65'536;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

uint32_t TicksAt(int64_t since_midnight_ns) {
  const int64_t clamped = std::clamp<int64_t>(since_midnight_ns, 0, kNanosecondsPerDay - 1);
  // ns * Hz overflows 64 bits within a day, so split off the whole seconds first.
  const int64_t seconds = clamped / kNanosecondsPerSecond;
  const int64_t rest_ns = clamped % kNanosecondsPerSecond;
  const int64_t ticks =
      (seconds * kTimerHz + rest_ns * kTimerHz / kNanosecondsPerSecond) / kTimerDivisor;
  // A day is 1573040.04 ticks: the last 2 ms of it would reach kTicksPerDay, which the BIOS
  // count never shows.
  return static_cast<uint32_t>(std::min<int64_t>(ticks, kTicksPerDay - 1));
}

int64_t TickStartNs(uint32_t ticks) {
  // ceil(ticks * 65536 / 1193180 s), in nanoseconds, without overflow.
  const int64_t timer_cycles = int64_t{ticks} * kTimerDivisor;
  const int64_t seconds = timer_cycles / kTimerHz;
  const int64_t rest_cycles = timer_cycles % kTimerHz;
  return seconds * kNanosecondsPerSecond +
         (rest_cycles * kNanosecondsPerSecond + kTimerHz - 1) / kTimerHz;
}

int64_t LocalTimeOfDayNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int64_t seconds = int64_t{local.tm_hour} * 3600 + local.tm_min * 60 + local.tm_sec;
  return seconds * kNanosecondsPerSecond + now.tv_nsec;
}

}  // namespace docshow::hosts
