// Automatic scrolling: one line every period of timer ticks until a key stops it.
#pragma once

#include "core/flow/flow.h"
#include "image/segment.h"
#include "navigate/movement.h"
#include "platform/pc.h"

namespace docshow::navigate {

class AutoScroller {
 public:
  AutoScroller(platform::Pc& pc, image::ProgramSegment segment, Movement& movement)
      : pc_(pc), segment_(segment), movement_(movement) {}

  // Start downwards (Ctrl-S, Alt-S, AutoScrollRequest 1) or upwards (U, AutoScrollRequest FFh)
  // with a period of 8 ticks; runs until a key stops it or a drawn line takes control.
  core::Next ScrollDown();
  core::Next ScrollUp();

 private:
  platform::Pc& pc_;
  image::ProgramSegment segment_;
  Movement& movement_;
};

}  // namespace docshow::navigate
