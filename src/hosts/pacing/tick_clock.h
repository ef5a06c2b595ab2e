// The PC's timer tick from the real time of day: the timer chip's 1193180 Hz divided by 65536,
// about 18.2 ticks a second, counted from midnight.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace docshow::hosts {

inline constexpr int64_t kNanosecondsPerDay = 86'400'000'000'000;
using platform::kTicksPerDay;

// The tick count at `since_midnight_ns` into the day.
uint32_t TicksAt(int64_t since_midnight_ns);

// The time into the day at which the count becomes `ticks`: the first instant with
// TicksAt(t) >= ticks.
int64_t TickStartNs(uint32_t ticks);

// Nanoseconds since the last local midnight, now.
int64_t LocalTimeOfDayNs();

}  // namespace docshow::hosts
