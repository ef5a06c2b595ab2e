// Automatic scrolling: one line every period of timer ticks until a key stops it.
#pragma once

#include <cstdint>
#include <optional>

#include "flow/flow.h"
#include "image/layout.h"
#include "image/segment.h"
#include "navigate/movement.h"
#include "platform/pc.h"

namespace docshow::navigate {

// The step period p, a power of two from 1 to 256 ticks, is held as the step mask 0x10000 - p:
// the wait for the next step ends when the tick count's bits that the mask keeps change, which puts
// the steps on multiples of p whatever time a step takes.
using image::kStartStepMask;  // p = 8 ticks, the period of every start

// The period in ticks of a step mask.
uint32_t StepPeriodTicks(uint16_t step_mask);
// Ins and Del: the mask of half or twice the period, kept within 1..256 ticks.
uint16_t HalveStepPeriod(uint16_t step_mask);
uint16_t DoubleStepPeriod(uint16_t step_mask);

class AutoScroller {
 public:
  AutoScroller(platform::Pc& pc, image::ProgramSegment segment, Movement& movement)
      : pc_(pc), segment_(segment), movement_(movement) {}

  // Start downwards (Ctrl-S, Alt-S, AutoScrollRequest 1) or upwards (U, AutoScrollRequest FFh)
  // with a period of 8 ticks; runs until a key stops it or a drawn line takes control. A key
  // other than Ins, Del and Space stops it with AutoScrollRequest 0 and is left waiting for the
  // main loop; a drawn line that asks for the other direction or the top, and upward scrolling
  // that has reached the top, hand back with the request kept. Both end in the status update,
  // unless a drawn line took control: then that step is returned.
  flow::Next ScrollDown();
  flow::Next ScrollUp();

 private:
  enum class KeyCheck : uint8_t { kStep, kStop };

  flow::Next Run(uint8_t direction);
  // Serves the keys waiting between two steps; Ins and Del change `step_mask`.
  KeyCheck CheckKeyboard(uint16_t& step_mask);
  // Looks at the keyboard once, noting that the viewer is reading keys again.
  std::optional<platform::Key> PollKey();
  // Busy-waits until the tick count reaches the next multiple of the period.
  void WaitForTickBoundary(uint16_t step_mask);

  platform::Pc& pc_;
  image::ProgramSegment segment_;
  Movement& movement_;
};

}  // namespace docshow::navigate
