// Automatic scrolling through the player: the timing of the steps on the virtual clock, and what
// the screen shows when a key stops the scrolling.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/player/play_program.h"
#include "test_support/assert_ok.h"
#include "testing/viewer_kit.h"

namespace docshow::navigate {
namespace {

using testing::NumberedLines;
using testing::StatusRow;
using testing::TrimmedRow;

const std::string kHundred = NumberedLines(100);

// The calls of a run that tell the scrolling's timing, one letter each: 't' a reading of the tick
// count, 's' a step (a one-line scroll of the text area), 'u' the status line being drawn, 'k' a
// key taken from the keyboard.
struct CallLog {
  std::string events;

  hosts::PlayOptions Options() {
    hosts::PlayOptions options;
    options.trace = [this](uint8_t vector, const platform::Registers& regs) {
      const bool text_area = regs.ch() == 1 && regs.cl() == 0 && regs.dh() == 23 && regs.dl() == 79;
      if (vector == 0x1A) {
        events.push_back('t');
      } else if (vector == 0x16 && regs.ah() == 0x00) {
        events.push_back('k');
      } else if (vector == 0x10 && (regs.ah() == 0x06 || regs.ah() == 0x07) && regs.al() == 1 &&
                 text_area) {
        events.push_back('s');
      } else if (vector == 0x10 && regs.ah() == 0x02 && regs.dx == 0x1800) {
        events.push_back('u');
      }
    };
    return options;
  }
};

struct Timing {
  // Once the clock has first been read: the tick of each one-line scroll and each status line.
  std::vector<uint32_t> steps;
  std::vector<uint32_t> status_updates;
};

// The player's clock gives consecutive ticks to consecutive readings and jumps only while the
// program waits for input without reading it, as in a pause. A run of readings ends at a key
// taken; `run_starts` gives the tick of the first reading of each run, and runs beyond it go on
// from the run before.
Timing TimingOf(const std::string& events, const std::vector<uint32_t>& run_starts) {
  Timing timing;
  size_t run = 0;
  bool in_run = false;
  uint32_t next_tick = 0;
  std::optional<uint32_t> last_tick;
  for (const char event : events) {
    switch (event) {
      case 'k':
        in_run = false;
        break;
      case 't':
        if (!in_run) {
          if (run < run_starts.size()) {
            next_tick = run_starts[run];
          }
          ++run;
          in_run = true;
        }
        last_tick = next_tick++;
        break;
      case 's':
        if (last_tick) {
          timing.steps.push_back(*last_tick);
        }
        break;
      case 'u':
        if (last_tick) {
          timing.status_updates.push_back(*last_tick);
        }
        break;
    }
  }
  return timing;
}

// kHundred with `code` at the end of line `line`.
std::string WithCode(int line, const std::string& code) {
  std::string text;
  for (int k = 0; k < 100; ++k) {
    text += "Line " + std::to_string(k) + (k == line ? code : "") + "\n";
  }
  return text;
}

TEST(AutoScrollTiming, StepsFallOnMultiplesOfThePeriod) {
  struct Case {
    const char* name;
    const char* keys;
    std::vector<uint32_t> run_starts;
    std::vector<uint32_t> steps;
  };
  const Case cases[] = {
      {"from tick 3 with period 8", "wait:3 Ctrl-S wait:16", {3}, {8, 16, 24}},
      // Each reading moves the player's clock on by one, so the wait that follows a step begins a
      // tick after it: at 1 tick a step comes every other tick. From an even tick the first step
      // at the very next tick tells 1 from 2.
      {"Ins three times: period 1", "wait:4 Ctrl-S [Ins Ins Ins] wait:4", {4}, {5, 7, 9}},
      {"Ins four times: still 1, no step of its own",
       "wait:4 Ctrl-S [Ins Ins Ins Ins] wait:4",
       {4},
       {5, 7, 9}},
      {"Ins twice: period 2", "wait:4 Ctrl-S [Ins Ins] wait:4", {4}, {6, 8, 10}},
      {"Del six times: every 256 ticks",
       "wait:3 Ctrl-S [Del Del Del Del Del Del] wait:300",
       {3},
       {256, 512, 768}},
      // Space is typed at tick 20, during the wait for the step at 24, so the loop sees it after
      // that step; the second Space comes at tick 100.
      {"Space at 20 pauses after 24, Space at 100 resumes at 104",
       "wait:3 Ctrl-S wait:11 Space wait:75 Space",
       {3, 100},
       {8, 16, 24, 104, 112}},
      {"a new start has period 8 again",
       "wait:3 Ctrl-S [Del Del] wait:40 x Ctrl-S wait:20",
       {3},
       {32, 64, 96, 104, 112, 120, 128}},
  };
  for (const Case& c : cases) {
    CallLog log;
    const testing::Played played = testing::PlayText(kHundred, c.keys, log.Options());
    ASSERT_OK(played) << c.name;
    EXPECT_EQ(TimingOf(log.events, c.run_starts).steps, c.steps) << c.name;
  }
}

TEST(AutoScrollTiming, UpwardsHandsBackAtTheFirstStepDueAtTheTop) {
  CallLog log;
  const testing::Played played =
      testing::PlayText(kHundred, "Down Down Down U wait:40", log.Options());
  ASSERT_OK(played);
  const Timing timing = TimingOf(log.events, {0});
  EXPECT_EQ(timing.steps, (std::vector<uint32_t>{8, 16, 24}));
  EXPECT_EQ(timing.status_updates, (std::vector<uint32_t>{32}));
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Line 0");
  EXPECT_EQ(StatusRow(played.final_screen()), 1);
}

TEST(AutoScrollTiming, AnUpwardRequestAtTheTopComesBackEveryPeriodUntilAKey) {
  CallLog log;
  const testing::Played played = testing::PlayText(WithCode(0, "~/B"), "wait:20 x", log.Options());
  ASSERT_OK(played);
  const Timing timing = TimingOf(log.events, {0});
  EXPECT_TRUE(timing.steps.empty());
  // Handed back at each due step with the request kept, then the key stops it (the last update).
  EXPECT_EQ(timing.status_updates, (std::vector<uint32_t>{8, 16, 24, 32, 32}));
  // The key cleared the request: the viewer now waits for a command without reading the clock.
  EXPECT_EQ(log.events.substr(log.events.size() - 3), "ukk");
  EXPECT_FALSE(played.last().ended);
}

TEST(AutoScrollTiming, RequestsAndTakeoversOfTheLinesBroughtIn) {
  struct Case {
    const char* name;
    std::string text;
    const char* keys;
    std::vector<uint32_t> steps;
    std::vector<uint32_t> status_updates;
    const char* top_row;
    int status_row;
  };
  // Scrolling down from the top brings line 25 in at the third step (tick 24); from the last page
  // (End: line 77 on top) scrolling up brings line 75 in at the second (tick 16).
  const Case cases[] = {
      // Handed back with the request kept: upwards with p = 8 to the top, where the request
      // brings the loop back every period until the key.
      {"~/B while scrolling down",
       WithCode(25, "~/B"),
       "Ctrl-S wait:60 x",
       {8, 16, 24, 32, 40, 48},
       {24, 56, 64, 72, 72},
       "Line 0",
       1},
      {"~/S while scrolling down changes nothing",
       WithCode(25, "~/S"),
       "Ctrl-S wait:30 x",
       {8, 16, 24, 32, 40},
       {40},
       "Line 5",
       6},
      {"~/Z while scrolling down: the top",
       WithCode(25, "~/Z"),
       "Ctrl-S wait:30",
       {8, 16, 24},
       {24, 24},
       "Line 0",
       1},
      // The line takes control at once: the loop is abandoned without a status update of its own.
      {"~/T while scrolling down",
       WithCode(25, "~/T"),
       "Ctrl-S wait:30",
       {8, 16, 24},
       {24},
       "Line 0",
       1},
      {"~/B while scrolling up changes nothing",
       WithCode(75, "~/B"),
       "End U wait:40 x",
       {8, 16, 24, 32, 40, 48},
       {48},
       "Line 71",
       72},
      {"~/Z while scrolling up: the top",
       WithCode(75, "~/Z"),
       "End U wait:40 x",
       {8, 16},
       {16, 16},
       "Line 0",
       1},
      {"~/S while scrolling up: downwards to the last page",
       WithCode(75, "~/S"),
       "End U wait:40 x",
       {8, 16, 24, 32},
       {16, 48},
       "Line 77",
       78},
  };
  for (const Case& c : cases) {
    CallLog log;
    const testing::Played played = testing::PlayText(c.text, c.keys, log.Options());
    ASSERT_OK(played) << c.name;
    const Timing timing = TimingOf(log.events, {0});
    EXPECT_EQ(timing.steps, c.steps) << c.name;
    EXPECT_EQ(timing.status_updates, c.status_updates) << c.name;
    EXPECT_EQ(TrimmedRow(played.final_screen(), 1), c.top_row) << c.name;
    EXPECT_EQ(StatusRow(played.final_screen()), c.status_row) << c.name;
    EXPECT_FALSE(played.last().ended) << c.name;
  }
}

// What the screen shows once the scrolling has ended: the top line of the text area and the Row
// number of the status line, which is brought up to date only when the scrolling hands back.
TEST(AutoScrollScreen, KeysThatEndTheScrolling) {
  struct Case {
    const char* name;
    std::string text;
    const char* keys;
    const char* top_row;
    int status_row;  // not looked at once the program has ended
    bool ended = false;
  };
  const Case cases[] = {
      {"Alt-S starts, a key stops", kHundred, "wait:3 Alt-S wait:16 x", "Line 3", 4},
      {"Space, then PgDn pages on from there", kHundred, "wait:3 Ctrl-S wait:11 Space PgDn",
       "Line 26", 27},
      {"Esc while paused ends the program", kHundred, "wait:3 Ctrl-S wait:11 Space Esc", "Line 3",
       0, true},
      {"Ins while paused stops, and is no command", kHundred, "wait:3 Ctrl-S wait:11 Space Ins",
       "Line 3", 4},
      // Started by a request the scrolling keeps it until a key clears it: PgDn runs once and
      // nothing scrolls after it.
      {"a key clears the request", WithCode(0, "~/S"), "wait:20 PgDn", "Line 27", 28},
      // The lock refuses Ctrl-S too, so the scrolling is started by the text: PgDn stops it and
      // is then dropped, and the view stays where the scrolling left it.
      {"KeyboardLock drops the key that stops it", WithCode(0, "~/P~/S"), "wait:20 PgDn", "Line 4",
       5},
  };
  for (const Case& c : cases) {
    const testing::Played played = testing::PlayText(c.text, c.keys);
    ASSERT_OK(played) << c.name;
    EXPECT_EQ(TrimmedRow(played.final_screen(), 1), c.top_row) << c.name;
    EXPECT_EQ(played.last().ended, c.ended) << c.name;
    if (!c.ended) {
      EXPECT_EQ(StatusRow(played.final_screen()), c.status_row) << c.name;
    }
  }
}

TEST(AutoScrollScreen, EachLookAtTheKeyboardStartsANewRestartBudget) {
  // 30 lines (L = 31, a budget of 54 restarts): line 0 asks for scrolling down and line 24, which
  // the second step brings in, sends the view back to the top. The cycle repeats far beyond the
  // budget, since the loop looks at the keyboard before each step, until a key ends it at the top.
  std::string text = "~/S" + NumberedLines(30);
  text.replace(text.find("Line 24") + 7, 0, "~/T");
  const testing::Played played = testing::PlayText(text, "wait:2000 x");
  ASSERT_OK(played);
  // Still in the cycle at the top: with the budget used up, "~/T" would have let line 24 scroll
  // past and the scrolling would have gone on to the last page (TopLine 7).
  EXPECT_LE(StatusRow(played.final_screen()), 2);
}

TEST(AutoScrollScreen, DownwardsOnTheLastPageWaitsWithTheRowNumberBehind) {
  // 30 lines: the last page starts at line 7. From line 5 two steps move, the rest do nothing.
  const testing::Played played =
      testing::PlayText(NumberedLines(30), "Down Down Down Down Down Ctrl-S wait:30 dump x");
  ASSERT_OK(played);
  ASSERT_EQ(played.snapshots.size(), 2u);
  EXPECT_EQ(TrimmedRow(played.screen(0), 1), "Line 7");
  EXPECT_EQ(TrimmedRow(played.screen(0), 23), "Line 29");
  EXPECT_EQ(StatusRow(played.screen(0)), 6);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Line 7");
  EXPECT_EQ(StatusRow(played.final_screen()), 8);
}

}  // namespace
}  // namespace docshow::navigate
