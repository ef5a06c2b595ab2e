#include "navigate/auto_scroll.h"

#include "image/layout.h"

namespace docshow::navigate {
namespace {

using flow::Next;
using flow::Step;
using image::kScrollDownRequest;
using image::kScrollUpRequest;

constexpr uint8_t kDownwards = 0;
constexpr uint8_t kUpwards = 1;

constexpr uint8_t kSpace = 0x20;

constexpr uint32_t kMinPeriodTicks = 1;
constexpr uint32_t kMaxPeriodTicks = 0x10000 - image::kLongestStepMask;

uint16_t MaskOfPeriod(uint32_t period_ticks) {
  return static_cast<uint16_t>(0x10000 - period_ticks);
}

}  // namespace

uint32_t StepPeriodTicks(uint16_t step_mask) { return static_cast<uint16_t>(~step_mask + 1u); }

uint16_t HalveStepPeriod(uint16_t step_mask) {
  const uint32_t period = StepPeriodTicks(step_mask);
  return period > kMinPeriodTicks ? MaskOfPeriod(period / 2) : step_mask;
}

uint16_t DoubleStepPeriod(uint16_t step_mask) {
  const uint32_t period = StepPeriodTicks(step_mask);
  return period < kMaxPeriodTicks ? MaskOfPeriod(period * 2) : step_mask;
}

Next AutoScroller::ScrollDown() { return Run(kDownwards); }
Next AutoScroller::ScrollUp() { return Run(kUpwards); }

Next AutoScroller::Run(uint8_t direction) {
  segment_.SetScrollDirection(direction);
  // The period starts at 8 ticks on every start; nothing keeps it from one run to the next.
  uint16_t step_mask = kStartStepMask;
  for (;;) {
    if (CheckKeyboard(step_mask) == KeyCheck::kStop) {
      segment_.SetAutoScrollRequest(0);
      return {Step::kStatusUpdate};
    }
    WaitForTickBoundary(step_mask);
    if (direction == kDownwards) {
      // On the last page LineDown does nothing and the loop goes on waiting for a key.
      if (flow::Takeover takeover = movement_.LineDown()) {
        return *takeover;
      }
    } else {
      // At the top the request is kept: a request to scroll up is served again from there.
      if (!movement_.CanLineUp()) {
        return {Step::kStatusUpdate};
      }
      if (flow::Takeover takeover = movement_.LineUp()) {
        return *takeover;
      }
    }
    // A line just drawn may have asked for the other direction or for the top: hand back with
    // the request kept, and the main loop serves it. A request for this direction changes nothing.
    const uint8_t same_direction = direction == kDownwards ? kScrollDownRequest : kScrollUpRequest;
    const uint8_t request = segment_.AutoScrollRequest();
    if (request != 0 && request != same_direction) {
      return {Step::kStatusUpdate};
    }
  }
}

AutoScroller::KeyCheck AutoScroller::CheckKeyboard(uint16_t& step_mask) {
  for (;;) {
    const std::optional<platform::Key> key = PollKey();
    if (!key) {
      return KeyCheck::kStep;
    }
    // Ins and Del count by their scan code, so keypad 0 and point work with NumLock on too.
    if (key->scan == image::kScanInsert) {
      pc_.ReadKey();
      step_mask = HalveStepPeriod(step_mask);
      continue;
    }
    if (key->scan == image::kScanDelete) {
      pc_.ReadKey();
      step_mask = DoubleStepPeriod(step_mask);
      continue;
    }
    if (key->character != kSpace) {
      return KeyCheck::kStop;
    }
    // Paused: nothing moves until the next key. Space resumes at the next multiple of the
    // period; any other key stops the scrolling and is left for the main loop.
    pc_.ReadKey();
    std::optional<platform::Key> next;
    do {
      next = PollKey();
    } while (!next);
    if (next->character != kSpace) {
      return KeyCheck::kStop;
    }
    pc_.ReadKey();
    return KeyCheck::kStep;
  }
}

std::optional<platform::Key> AutoScroller::PollKey() {
  const std::optional<platform::Key> key = pc_.KeyStatus();
  // The viewer is looking at the keyboard: restart chains of the text's commands may begin anew.
  segment_.ResetRestartWatch();
  return key;
}

void AutoScroller::WaitForTickBoundary(uint16_t step_mask) {
  const uint32_t start = pc_.ReadTickCount();
  const auto high = static_cast<uint16_t>(start >> 16);
  const auto masked_low = static_cast<uint16_t>(start & step_mask);
  for (;;) {
    const uint32_t now = pc_.ReadTickCount();
    if (static_cast<uint16_t>(now >> 16) != high ||
        static_cast<uint16_t>(now & step_mask) != masked_low) {
      return;
    }
  }
}

}  // namespace docshow::navigate
