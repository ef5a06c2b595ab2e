// The player driving small programs of the tests' own: what they see of the keys and the clock,
// and what the player makes of their screens and their end.
#include "hosts/player/play_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/player/snapshot_format.h"
#include "image/coding.h"
#include "platform/pc.h"
#include "platform/test_support.h"
#include "test_support/assert_ok.h"

namespace docshow::hosts {
namespace {

using platform::Key;
using platform::Machine;
using platform::Pc;
using platform::Registers;

// The smallest file the loader takes: a two-paragraph MZ header and one paragraph of code.
std::vector<uint8_t> TinyProgramFile() {
  std::vector<uint8_t> file(48, 0);
  auto put = [&file](size_t offset, uint16_t value) { image::PutWord(file, offset, value); };
  file[0] = 'M';
  file[1] = 'Z';
  put(0x02, 48);      // bytes in the last page
  put(0x04, 1);       // pages
  put(0x08, 2);       // header paragraphs
  put(0x10, 0xFFFE);  // SP
  return file;
}

// A program of the test's own, given the PC it runs on.
using TestProgram = std::function<void(Pc&)>;

Result<std::vector<Snapshot>> PlayTest(std::string_view script, const TestProgram& program,
                                       PlayOptions options = {}) {
  return PlayProgram(TinyProgramFile(), script, options, [&program](Machine& machine, Registers&) {
    Pc pc(machine, machine.program_segment());
    program(pc);
  });
}

void Print(Pc& pc, std::string_view text) {
  for (const char c : text) {
    pc.Teletype(static_cast<uint8_t>(c));
  }
}

std::string Row(const Snapshot& snapshot, int row) {
  std::string text = ScreenRowText(snapshot.screen, row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(PlayProgramTest, ClockGivesOneTickPerReadingFromZero) {
  std::vector<uint32_t> readings;
  const auto snapshots = PlayTest("", [&](Pc& pc) {
    for (int i = 0; i < 4; ++i) {
      readings.push_back(pc.ReadTickCount());
    }
    pc.ReadKey();
  });
  ASSERT_OK(snapshots);
  EXPECT_EQ(readings, (std::vector<uint32_t>{0, 1, 2, 3}));
}

TEST(PlayProgramTest, WaitJumpsTheClockForAProgramThatReadsTheKeyboard) {
  std::vector<uint32_t> readings;
  std::vector<Key> keys;
  const auto snapshots = PlayTest("a wait:10 b wait:5 c", [&](Pc& pc) {
    for (int i = 0; i < 3; ++i) {
      readings.push_back(pc.ReadTickCount());
      keys.push_back(pc.ReadKey());
    }
    readings.push_back(pc.ReadTickCount());
  });
  ASSERT_OK(snapshots);
  // 'a' comes at once. wait:10 starts when the next reading would give 2 and ends at 12, where
  // the clock jumps to; wait:5 starts at 13 and ends at 18.
  EXPECT_EQ(readings, (std::vector<uint32_t>{0, 1, 12, 18}));
  EXPECT_EQ(keys, (std::vector<Key>{{'a', 0x1E}, {'b', 0x30}, {'c', 0x2E}}));
}

TEST(PlayProgramTest, PollingLoopThatWatchesTheClockStepsOnMultiplesOfItsPeriod) {
  // Automatic scrolling in small: look at the keyboard, wait for the next multiple of the
  // period, make a step. Started at tick 3 with a period of 8.
  std::vector<uint32_t> steps;
  std::optional<Key> stopped_by;
  const auto snapshots = PlayTest("wait:30 Esc", [&](Pc& pc) {
    for (int i = 0; i < 3; ++i) {
      pc.ReadTickCount();
    }
    constexpr uint32_t kMask = ~uint32_t{7};
    while (!(stopped_by = pc.KeyStatus())) {
      const uint32_t mark = pc.ReadTickCount() & kMask;
      uint32_t now = 0;
      while (((now = pc.ReadTickCount()) & kMask) == mark) {
      }
      steps.push_back(now);
    }
    pc.ReadKey();
  });
  ASSERT_OK(snapshots);
  // wait:30 is taken at the poll after the first step (clock at 9) and ends at 39: Esc is seen
  // at the poll after the step at 40, and the clock never jumped.
  EXPECT_EQ(steps, (std::vector<uint32_t>{8, 16, 24, 32, 40}));
  EXPECT_EQ(stopped_by, (Key{0x1B, 0x01}));
}

TEST(PlayProgramTest, WaitJumpsTheClockForALoopThatPollsWithoutReadingIt) {
  uint32_t tick_after_pause = 0;
  const auto snapshots = PlayTest("Space wait:50 Space", [&](Pc& pc) {
    pc.ReadKey();
    while (!pc.KeyStatus()) {
    }
    pc.ReadKey();
    tick_after_pause = pc.ReadTickCount();
  });
  ASSERT_OK(snapshots);
  EXPECT_EQ(tick_after_pause, 50u);
}

TEST(PlayProgramTest, KeysTypedAheadAreInTheBufferAtOnce) {
  std::vector<int> waiting_before;  // keys in the buffer before each read
  std::string typed;
  const auto snapshots = PlayTest("[a b] c [d e] [f] dump [g] h", [&](Pc& pc) {
    while (true) {
      waiting_before.push_back(pc.machine().keyboard().Count());
      typed += static_cast<char>(pc.ReadKey().character);
    }
  });
  ASSERT_OK(snapshots);
  // a and b before the start; c when the buffer is empty, with d, e and f behind it; g right
  // after the dump, at the same wait; h at the next wait.
  EXPECT_EQ(waiting_before, (std::vector<int>{2, 1, 0, 3, 2, 1, 0, 0, 0}));
  EXPECT_EQ(typed, "abcdefgh");
  ASSERT_EQ(snapshots->size(), 2u);
  EXPECT_FALSE(snapshots->back().ended);
}

TEST(PlayProgramTest, LoopThatEmptiesTheBufferBeforeWaitingGetsTheNextKey) {
  std::vector<Key> kept;
  const auto snapshots = PlayTest("[x y] z", [&](Pc& pc) {
    while (pc.KeyStatus()) {
      pc.ReadKey();
    }
    kept.push_back(pc.ReadKey());
    pc.Terminate(0);
  });
  ASSERT_OK(snapshots);
  EXPECT_EQ(kept, (std::vector<Key>{{'z', 0x2C}}));
}

TEST(PlayProgramTest, DumpsShowTheScreenAtTheNextWaitAndTheEndIsLast) {
  const auto snapshots = PlayTest("dump x dump dump y [z] dump", [&](Pc& pc) {
    Print(pc, "A");
    pc.ReadKey();
    Print(pc, "B");
    pc.ReadKey();
    Print(pc, "C");
    pc.ReadKey();
    Print(pc, "D\a\a");
    pc.Terminate(3);
  });
  ASSERT_OK(snapshots);
  struct Expected {
    std::string row;
    bool ended;
    std::optional<int> exit_code;
  };
  // The last dump is never taken: the program ends without waiting again.
  const Expected expected[] = {
      {"A", false, std::nullopt},
      {"AB", false, std::nullopt},
      {"AB", false, std::nullopt},
      {"ABCD", true, 3},
  };
  ASSERT_EQ(snapshots->size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Snapshot& snapshot = (*snapshots)[i];
    EXPECT_EQ(Row(snapshot, 0), expected[i].row) << "snapshot " << i;
    EXPECT_EQ(snapshot.ended, expected[i].ended) << "snapshot " << i;
    EXPECT_EQ(snapshot.exit_code, expected[i].exit_code) << "snapshot " << i;
  }
  EXPECT_EQ(snapshots->back().beeps, 2);
  EXPECT_EQ(snapshots->back().screen.cursor_column, 4);
}

TEST(PlayProgramTest, EndsWaitingWhenTheScriptIsUsedUp) {
  int keys_read = 0;
  const auto snapshots = PlayTest("a dump b", [&](Pc& pc) {
    while (true) {
      pc.ReadKey();
      ++keys_read;
      Print(pc, "k");
    }
  });
  ASSERT_OK(snapshots);
  EXPECT_EQ(keys_read, 2);
  ASSERT_EQ(snapshots->size(), 2u);
  EXPECT_EQ(Row((*snapshots)[0], 0), "k");
  EXPECT_EQ(Row((*snapshots)[1], 0), "kk");
  EXPECT_FALSE((*snapshots)[1].ended);
  EXPECT_EQ((*snapshots)[1].exit_code, std::nullopt);
}

TEST(PlayProgramTest, PollingProgramEndsWaitingToo) {
  const auto snapshots = PlayTest("", [&](Pc& pc) {
    while (!pc.KeyStatus()) {
      pc.ReadTickCount();
    }
  });
  ASSERT_OK(snapshots);
  ASSERT_EQ(snapshots->size(), 1u);
  EXPECT_FALSE(snapshots->back().ended);
}

TEST(PlayProgramTest, ProgramThatNeverLooksAtTheKeyboardIsStopped) {
  PlayOptions options;
  options.runaway_call_limit = 1000;
  const auto snapshots = PlayTest(
      "Esc",
      [](Pc& pc) {
        while (true) {
          pc.ReadTickCount();
        }
      },
      options);
  ASSERT_FALSE(snapshots.ok());
  EXPECT_TRUE(snapshots.error().IsRunaway());
  EXPECT_NE(snapshots.error().message.find("stopped the program"), std::string::npos)
      << snapshots.error().message;
  EXPECT_NE(snapshots.error().message.find("run away"), std::string::npos)
      << snapshots.error().message;
}

TEST(PlayProgramTest, ReportsKeysTypedAheadThatOverflowTheBuffer) {
  const auto snapshots = PlayTest("Esc [\"0123456789abcdef\"]", [](Pc& pc) { pc.ReadKey(); });
  ASSERT_FALSE(snapshots.ok());
  EXPECT_EQ(snapshots.error().message,
            "key script, line 1, column 5: the keys typed ahead overflow the keyboard buffer, "
            "which holds 15");
}

TEST(PlayProgramTest, RefusesAScriptThatDoesNotParseAndAFileThatDoesNotLoad) {
  bool ran = false;
  const auto bad_script = PlayTest("Down Sideways", [&](Pc&) { ran = true; });
  ASSERT_FALSE(bad_script.ok());
  EXPECT_EQ(bad_script.error().message, "key script, line 1, column 6: unknown key \"Sideways\"");

  const std::vector<uint8_t> not_a_program = {'H', 'e', 'l', 'l', 'o'};
  const auto bad_file =
      PlayProgram(not_a_program, "", {}, [&](Machine&, Registers&) { ran = true; });
  EXPECT_FALSE(bad_file.ok());
  EXPECT_FALSE(ran);
}

TEST(PlayProgramTest, PassesTheOptionsToThePc) {
  platform::testing::MemoryFileSystem files;
  PlayOptions options;
  options.video_mode = 7;
  options.files = &files;
  int calls = 0;
  options.trace = [&calls](uint8_t, const Registers&) { ++calls; };
  uint8_t mode = 0;
  const auto snapshots = PlayTest(
      "",
      [&](Pc& pc) {
        mode = pc.GetVideoMode();
        const char name[] = "OUT.TXT";
        for (uint16_t i = 0; i < sizeof name; ++i) {
          pc.machine().memory().Write8(pc.program_segment(), static_cast<uint16_t>(0x200 + i),
                                       static_cast<uint8_t>(name[i]));
        }
        const std::optional<uint16_t> handle = pc.CreateFile(0x200);
        ASSERT_TRUE(handle);
        pc.WriteHandle(*handle, 0x200, 3);
        pc.CloseHandle(*handle);
      },
      options);
  ASSERT_OK(snapshots);
  EXPECT_EQ(mode, 7);
  EXPECT_EQ(files.contents["OUT.TXT"], "OUT");
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(snapshots->back().screen.mode, 7);
}

TEST(PlayProgramTest, HostCommandOutputLandsOnTheEmulatedScreen) {
  const auto snapshots = PlayTest("", [](Pc& pc) {
    pc.machine().host().RunShellCommand(pc.machine(), "echo one; echo two >&2");
    pc.ReadKey();
  });
  ASSERT_OK(snapshots);
  EXPECT_EQ(Row(snapshots->back(), 0), "one");
  EXPECT_EQ(Row(snapshots->back(), 1), "two");
  EXPECT_EQ(snapshots->back().screen.cursor_row, 2);
  EXPECT_EQ(snapshots->back().screen.cursor_column, 0);
}

}  // namespace
}  // namespace docshow::hosts
