#include "hosts/pacing/tick_clock.h"

#include <gtest/gtest.h>

namespace docshow::hosts {
namespace {

constexpr int64_t kSecondNs = 1'000'000'000;

TEST(TickClockTest, CountsTimerTicksSinceMidnight) {
  struct Case {
    int64_t since_midnight_ns;
    uint32_t ticks;
  };
  const Case cases[] = {
      {0, 0},
      {54'925'000, 0},  // a tick is 54.9254 ms
      {54'926'000, 1},
      {kSecondNs, 18},            // 18.2065 a second
      {3600 * kSecondNs, 65543},  // 0x10007: the high word changes within the first hour
      {43200 * kSecondNs, 786520},
      {kNanosecondsPerDay - 1, kTicksPerDay - 1},  // the count stays below 0x1800B0
      {-5, 0},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(TicksAt(test.since_midnight_ns), test.ticks) << "at " << test.since_midnight_ns;
  }
}

TEST(TickClockTest, TickStartIsTheFirstInstantOfTheTick) {
  for (uint32_t ticks : {1u, 2u, 18u, 19u, 1000u, 65535u, 65536u, 786520u, 1573039u}) {
    const int64_t start = TickStartNs(ticks);
    EXPECT_EQ(TicksAt(start), ticks) << "tick " << ticks;
    EXPECT_EQ(TicksAt(start - 1), ticks - 1) << "tick " << ticks;
  }
  EXPECT_EQ(TickStartNs(0), 0);
}

}  // namespace
}  // namespace docshow::hosts
