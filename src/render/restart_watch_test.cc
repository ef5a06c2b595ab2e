// The restart watch on its own: which chains it lets run and where it stops one.
#include "render/restart_watch.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace docshow::render {
namespace {

// Restarts of a chain whose view steps through `views` (TopLine values) over and over, caused by
// the command at text position 0x2000; how many the watch allows before it first refuses one
// (or `limit` when it allows them all).
int AllowedRestarts(const std::vector<int16_t>& views, int limit) {
  std::array<uint8_t, image::ProgramSegment::kSize> memory{};
  image::ProgramSegment segment{std::span(memory)};
  for (int k = 0; k < limit; ++k) {
    segment.SetTopLine(views[static_cast<size_t>(k) % views.size()]);
    if (!AllowRestart(segment, 0x2000)) {
      return k;
    }
  }
  return limit;
}

TEST(RestartWatch, StopsACycleSoonAfterItsStateComesBack) {
  // A view that restarts itself, two views sending each other back and forth, a round of five:
  // each is found within about twice its length.
  EXPECT_EQ(AllowedRestarts({7}, 100), 1);
  EXPECT_EQ(AllowedRestarts({1, 2}, 100), 3);
  EXPECT_LE(AllowedRestarts({1, 2, 3, 4, 5}, 100), 3 * 5);
}

TEST(RestartWatch, LetsAChainWithoutRepeatsRunUpToItsCeiling) {
  std::vector<int16_t> distinct(60000);
  for (size_t k = 0; k < distinct.size(); ++k) {
    distinct[k] = static_cast<int16_t>(k);
  }
  EXPECT_EQ(AllowedRestarts(distinct, 60000), 60000);
  // A round too long for the widest window is still cut, at the ceiling.
  EXPECT_EQ(AllowedRestarts(distinct, 200000), 65535);
}

TEST(RestartWatch, LooksAtTheWholeStateNotJustTheView) {
  std::array<uint8_t, image::ProgramSegment::kSize> memory{};
  image::ProgramSegment segment{std::span(memory)};
  // The same view, asked for by another command or with another request pending, is no repeat.
  EXPECT_TRUE(AllowRestart(segment, 0x2000));
  EXPECT_TRUE(AllowRestart(segment, 0x2004));
  segment.SetPendingLabel('3');
  EXPECT_TRUE(AllowRestart(segment, 0x2004));
  segment.SetHiddenText(0xFF);
  EXPECT_TRUE(AllowRestart(segment, 0x2004));
  // The state saved last comes back: from then on nothing restarts until the watch is reset.
  EXPECT_FALSE(AllowRestart(segment, 0x2004));
  segment.SetTopLine(40);
  EXPECT_FALSE(AllowRestart(segment, 0x2010));
  segment.ResetRestartWatch();
  EXPECT_TRUE(AllowRestart(segment, 0x2010));
}

}  // namespace
}  // namespace docshow::render
