// When a real-time host (the terminal, the web page) lets the emulated PC's program go on at
// once and when it puts it to sleep, decided from what the program does and nothing else: the
// host tells the pacer of each keyboard wait and each reading of the tick count, does the waiting
// it answers, and keeps its own keys and screen. So waiting never keeps a CPU busy, and automatic
// scrolling, which reads the clock, keeps its pace in every host.
//
// A program that waits for a key sleeps until one comes. One that polls the keyboard or the
// clock in a loop sleeps until the next tick (or a key) whenever another look could not show it
// anything new: a poll with no tick read since the poll before, or a reading that would give the
// same tick as the reading before with no poll in between.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host.h"

namespace docshow::hosts {

enum class PaceWait : uint8_t {
  kNone,           // go on at once
  kForKey,         // sleep until a key comes, however long that takes
  kUntilNextTick,  // sleep for SleepToNextTickNs, or until a key comes
};

class Pacer {
 public:
  // The program found the keyboard buffer empty (see platform::KeyboardWait). kRead: kForKey.
  // kPoll: kUntilNextTick, or kNone when the program read the clock since its last poll (it
  // slept there); either way the next reading of the clock starts a new wait.
  PaceWait OnKeyboardWait(platform::KeyboardWait wait);

  // The program reads the tick count, which is `ticks` now: kUntilNextTick when the reading
  // before gave the same count and no poll came between, else kNone. After a wait the host
  // reads the count again; either way it tells OnTickGiven the count the program gets.
  PaceWait OnTickRead(uint32_t ticks);
  void OnTickGiven(uint32_t ticks) { last_tick_ = ticks; }

 private:
  // The count given at the last reading, until a poll: the first reading after a look at the
  // keyboard starts a new wait (automatic scrolling takes the tick it will wait from), so it
  // must not sleep into the next tick, or a step every tick would come every second tick.
  std::optional<uint32_t> last_tick_;
  // A program that watches the clock as well as the keyboard sleeps in its clock readings; one
  // that only polls the keyboard sleeps at its polls.
  bool tick_read_since_poll_ = false;
};

// How long a kUntilNextTick wait sleeps from `since_midnight_ns` into the day: to the moment the
// count changes (midnight, after the day's last tick), and a little past it.
int64_t SleepToNextTickNs(int64_t since_midnight_ns);

}  // namespace docshow::hosts
