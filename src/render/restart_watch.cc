/*
 * Keeps the whole watch in the program segment: the saved state, the window length in
 * RestartPeriod and the restarts counted in that window in RestartCount. AllowRestart compares
 * against the saved state, then either counts or starts a window twice as long. The cycle mark
 * takes RestartPeriod's place and holds until a reset.
 */
#include "render/restart_watch.h"

#include <array>

#include "image/layout.h"

namespace docshow::render {
namespace {

using ChainState = std::array<uint16_t, image::kRestartSeenSize / 2>;

// Marks an empty save area, so a first state of all zeros is not taken for a repeat.
constexpr uint16_t kNothingSaved = 0;
constexpr uint16_t kCycleFound = image::kRestartCycleFound;
constexpr uint16_t kWidestWindow = kCycleFound / 2 + 1;

// The state that decides how a chain goes on, in the order the 8086 code pushes it. The request
// and mode bytes are read as the two words they form in the layout: AutoScrollRequest with
// QuitRequest, HiddenText with PendingLabel.
ChainState StateOf(const image::ProgramSegment& segment, uint16_t what) {
  return {what, static_cast<uint16_t>(segment.TopLine()),
          static_cast<uint16_t>(segment.LeftOffset()), segment.Word(image::kAutoScrollRequest),
          segment.Word(image::kHiddenText)};
}

ChainState SavedState(const image::ProgramSegment& segment) {
  ChainState saved{};
  for (size_t k = 0; k < saved.size(); ++k) {
    saved[k] = segment.Word(static_cast<uint16_t>(image::kRestartSeen + 2 * k));
  }
  return saved;
}

void SaveState(image::ProgramSegment& segment, const ChainState& state) {
  for (size_t k = 0; k < state.size(); ++k) {
    segment.SetWord(static_cast<uint16_t>(image::kRestartSeen + 2 * k), state[k]);
  }
}

}  // namespace

bool AllowRestart(image::ProgramSegment& segment, uint16_t what) {
  uint16_t period = segment.RestartPeriod();
  if (period == kCycleFound) {
    return false;
  }
  const ChainState state = StateOf(segment, what);
  if (period == kNothingSaved) {
    period = 1;
  } else {
    // Compared before the window check, or a repeat at a window's end would be overwritten: views
    // 1, 2, 1, 2 match at restart 4, just when period 2 is full.
    if (state == SavedState(segment)) {
      segment.SetRestartPeriod(kCycleFound);
      return false;
    }
    if (segment.RestartCount() != period) {
      segment.SetRestartCount(static_cast<uint16_t>(segment.RestartCount() + 1));
      return true;
    }
    // Windows 1 + 2 + ... + 32768 make 65,535 restarts; doubling again would wrap to 0,
    // kNothingSaved.
    if (period == kWidestWindow) {
      segment.SetRestartPeriod(kCycleFound);
      return false;
    }
    period = static_cast<uint16_t>(period * 2);
  }
  SaveState(segment, state);
  segment.SetRestartPeriod(period);
  segment.SetRestartCount(1);
  return true;
}

bool RestartChainCut(const image::ProgramSegment& segment) {
  return segment.RestartPeriod() == kCycleFound;
}

void CutRestartChain(image::ProgramSegment& segment) { segment.SetRestartPeriod(kCycleFound); }

}  // namespace docshow::render
