/*
 * Checks the step mask arithmetic by itself, applying halvings and doublings to the starting mask
 * without running a scroller.
 */
#include "navigate/auto_scroll.h"

#include <gtest/gtest.h>

namespace docshow::navigate {
namespace {

TEST(StepPeriodTest, InsAndDelStayWithinOneTo256Ticks) {
  struct Case {
    int halvings;
    int doublings;
    uint16_t mask;
    uint32_t ticks;
  };
  // The fourth halving and the sixth doubling meet the limits and leave the mask as it was.
  const Case cases[] = {
      {0, 0, 0xFFF8, 8},  {1, 0, 0xFFFC, 4},   {3, 0, 0xFFFF, 1},   {4, 0, 0xFFFF, 1},
      {0, 1, 0xFFF0, 16}, {0, 5, 0xFF00, 256}, {0, 6, 0xFF00, 256}, {3, 2, 0xFFFC, 4},
  };
  for (const Case& c : cases) {
    uint16_t mask = kStartStepMask;
    // Halvings come first: in the last case three take 8 ticks to 1, then two doublings give 4.
    for (int k = 0; k < c.halvings; ++k) {
      mask = HalveStepPeriod(mask);
    }
    for (int k = 0; k < c.doublings; ++k) {
      mask = DoubleStepPeriod(mask);
    }
    EXPECT_EQ(mask, c.mask) << "Ins x" << c.halvings << ", Del x" << c.doublings;
    EXPECT_EQ(StepPeriodTicks(mask), c.ticks) << "Ins x" << c.halvings << ", Del x" << c.doublings;
  }
}

}  // namespace
}  // namespace docshow::navigate
