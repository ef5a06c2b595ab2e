// Whether the viewer has just had to cut a chain of restarts: it marks that in the segment's
// RestartPeriod, which it sets to kCycleFound once the chain's state repeats and clears whenever
// it reads the keyboard.
#pragma once

#include <cstdint>

#include "image/segment.h"

namespace docshow::lint {

// TEMPORARY (until the viewer's cycle rule is merged): RestartPeriod and its accessor come with
// that change. Until then ProgramSegment has no RestartPeriod() and no chain is ever seen cut; the
// constant goes once the layout names the value.
inline constexpr uint16_t kCycleFound = 0xFFFF;

template <typename Segment>
constexpr bool kSegmentHasRestartPeriod =
    requires(const Segment& segment) { segment.RestartPeriod(); };

template <typename Segment = image::ProgramSegment>
bool ChainWasCut(const Segment& segment) {
  if constexpr (kSegmentHasRestartPeriod<Segment>) {
    return segment.RestartPeriod() == kCycleFound;
  } else {
    return false;
  }
}

}  // namespace docshow::lint
