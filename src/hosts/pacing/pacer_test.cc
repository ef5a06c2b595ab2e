/*
 * Plays both program and host to a Pacer: scripted key waits, polls and clock readings go in, and
 * each answer is compared with the expected one. A second test sets the length of the sleep
 * against the moments at which the tick count changes. Nothing here sleeps or reads a real clock;
 * counts and times are plain numbers.
 */
#include "hosts/pacing/pacer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hosts/pacing/tick_clock.h"

namespace docshow::hosts {
namespace {

constexpr uint32_t kLastTick = kTicksPerDay - 1;

// One thing the program does, and how the pacer must answer it.
struct Step {
  enum Event { kRead, kPoll, kTick } event;
  PaceWait expected;
  uint32_t ticks = 0;                    // kTick: the count when the program reads it
  // Left empty, the count stays at `ticks`. {kTick, kUntilNextTick, 5, 6} reads 5, sleeps and gets
  // 6, so a next reading of 6 sleeps again.
  std::optional<uint32_t> after_wait{};  // kTick that waits: the count read after the wait
};

struct Case {
  std::string name;
  std::vector<Step> steps;
};

TEST(PacerTest, AnswersEachSequenceOfWaitsAndReadings) {
  using enum PaceWait;
  const Case cases[] = {
      {"a key wait sleeps until a key, every time",
       {{Step::kRead, kForKey}, {Step::kRead, kForKey}}},
      {"a program that only polls sleeps at each poll",
       {{Step::kPoll, kUntilNextTick}, {Step::kPoll, kUntilNextTick}}},
      {"the first reading of the clock never sleeps", {{Step::kTick, kNone, 5}}},
      {"a reading of the same tick sleeps into the next one",
       {{Step::kTick, kNone, 5},
        {Step::kTick, kUntilNextTick, 5, 6},
        {Step::kTick, kUntilNextTick, 6, 7},
        {Step::kTick, kNone, 9}}},
      {"a wait ended by a key gives the same tick, and the next reading sleeps again",
       {{Step::kTick, kNone, 5},
        {Step::kTick, kUntilNextTick, 5, 5},
        {Step::kTick, kUntilNextTick, 5, 6}}},
      {"a poll after a reading does not sleep: the reading slept",
       {{Step::kTick, kNone, 5},
        {Step::kPoll, kNone},
        {Step::kPoll, kUntilNextTick},
        {Step::kTick, kNone, 6},
        {Step::kPoll, kNone}}},
      {"the first reading after a poll starts a new wait: the same tick does not sleep",
       {{Step::kTick, kNone, 5},
        {Step::kPoll, kNone},
        {Step::kTick, kNone, 5},
        {Step::kTick, kUntilNextTick, 5, 6}}},
      {"a key wait neither ends a clock wait nor counts as a poll",
       {{Step::kTick, kNone, 5},
        {Step::kRead, kForKey},
        {Step::kTick, kUntilNextTick, 5, 6},
        {Step::kRead, kForKey},
        {Step::kPoll, kNone}}},
      {"midnight's count of 0 is a new tick",
       {{Step::kTick, kNone, kLastTick},
        {Step::kTick, kNone, 0},
        {Step::kTick, kUntilNextTick, 0, 1}}},
  };
  for (const Case& test : cases) {
    // A new pacer for each case, since its last tick and poll flag carry over from step to step.
    Pacer pacer;
    for (size_t at = 0; at < test.steps.size(); ++at) {
      const Step& step = test.steps[at];
      PaceWait answer = kNone;
      if (step.event == Step::kTick) {
        // OnTickRead must come before OnTickGiven: it compares with the count given last, so
        // giving 5 first would make even a first reading of 5 sleep.
        answer = pacer.OnTickRead(step.ticks);
        pacer.OnTickGiven(answer == kUntilNextTick ? step.after_wait.value_or(step.ticks)
                                                   : step.ticks);
      } else {
        answer = pacer.OnKeyboardWait(step.event == Step::kRead ? platform::KeyboardWait::kRead
                                                                : platform::KeyboardWait::kPoll);
      }
      EXPECT_EQ(answer, step.expected) << test.name << ", step " << at;
    }
  }
}

TEST(PacerTest, SleepsToJustPastTheNextTick) {
  constexpr int64_t kMillisecondNs = 1'000'000;
  // One nanosecond before tick 5 leaves almost no wait, its exact start a whole tick; the last two
  // times lie in the day's last tick.
  for (const int64_t since_midnight_ns :
       {int64_t{0}, TickStartNs(5) - 1, TickStartNs(5), TickStartNs(5) + 20 * kMillisecondNs,
        TickStartNs(kLastTick), kNanosecondsPerDay - 1}) {
    const uint32_t ticks = TicksAt(since_midnight_ns);
    const int64_t wake_ns = since_midnight_ns + SleepToNextTickNs(since_midnight_ns);
    // After the day's last tick the count changes at midnight.
    const int64_t change_ns = ticks == kLastTick ? kNanosecondsPerDay : TickStartNs(ticks + 1);
    // Waking before the change would read the old count and cost a second sleep. From
    // TickStartNs(5) - 1 the sleep is 1 + 500000 ns, which ends half a millisecond into tick 5.
    EXPECT_GE(wake_ns, change_ns) << "from " << since_midnight_ns;
    EXPECT_LT(wake_ns, change_ns + kMillisecondNs) << "from " << since_midnight_ns;
  }
}

}  // namespace
}  // namespace docshow::hosts
