// The budget that bounds chains of restarts: takeovers by embedded commands, and the label and
// go-to-top requests the main loop serves, made one after another without the viewer looking at
// the keyboard. Every chain that moves the view one way ends well within it; a chain that goes
// round in circles runs out of it, and the viewer then reads the next key.
#pragma once

#include <cstdint>

#include "image/segment.h"
#include "screen/screen.h"

namespace docshow::render {

// One more restart in a row per document line, plus a screenful.
inline constexpr uint16_t kRestartSlack = screen::kTextRows;

// Counts one more restart in RestartCount; false, counting nothing, once the chain has used up
// its budget of LineTableCount + kRestartSlack.
inline bool SpendRestart(image::ProgramSegment& segment) {
  const uint32_t count = segment.RestartCount() + 1u;
  if (count > segment.LineTableCount() + uint32_t{kRestartSlack}) {
    return false;
  }
  segment.SetRestartCount(static_cast<uint16_t>(count));
  return true;
}

}  // namespace docshow::render
