/*
 * Runs the real viewer on an emulated machine with scripted keys and records what ViewerWaitOf
 * makes of its screen and segment whenever it waits for a key. The host callback in WaitsFor
 * records the wait, then types the next key; when none is left, an exception leaves the viewer.
 * The tests compare the recorded list with the expected one, which is one longer than the list of
 * keys.
 */
#include "hosts/web/viewer_wait.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/viewer.h"
#include "hosts/keys/pc_keyboard.h"
#include "platform/loader.h"
#include "platform/test_support.h"
#include "testing/viewer_kit.h"

namespace docshow::hosts {
namespace {

// The viewer's wait at each read of a key of `keys` (key names of pc_keyboard.h or characters),
// and at the read after the last.
std::vector<ViewerWait> WaitsFor(std::string_view text, const std::vector<std::string>& keys) {
  const std::vector<uint8_t> image = testing::MakeImage(text);
  platform::testing::ScriptedHost host;
  platform::testing::MemoryFileSystem files;
  platform::MachineOptions options;
  options.commands = platform::CommandPolicy::kRefuse;  // as on the page
  platform::Machine machine(host, files, options);
  const auto program = platform::LoadProgram(machine, image);
  EXPECT_TRUE(program.ok());
  std::deque<std::string> left(keys.begin(), keys.end());
  std::vector<ViewerWait> waits;
  host.on_wait = [&](platform::Machine& m, platform::KeyboardWait wait) {
    // A poll neither records a wait nor uses up a key; otherwise the number of entries would
    // depend on how often the viewer polls.
    if (wait == platform::KeyboardWait::kPoll) {
      return;
    }
    // Recorded before the key is typed, so entry k is the state that key k meets.
    waits.push_back(ViewerWaitOf(m.screen(), m.memory().Segment(m.program_segment())));
    if (left.empty()) {
      // The viewer would go on waiting for a key, so throwing through it is the way to stop the
      // run. The catch below ends it, and the waits gathered so far are returned.
      throw platform::testing::ScriptedHost::OutOfKeys{};
    }
    // A name of one character is typed as that character, a longer one is looked up: "F" is a
    // letter, "Enter" a key.
    const std::optional<platform::Key> key =
        left.front().size() == 1 ? CharacterKey(left.front()[0]) : NamedKey(left.front());
    left.pop_front();
    m.keyboard().Type(*key);
  };
  try {
    platform::RunProgram(machine, *program, core::RunViewer);
  } catch (const platform::testing::ScriptedHost::OutOfKeys&) {
  }
  return waits;
}

TEST(ViewerWaitTest, TellsEachPromptAndAnyKeyFromCommands) {
  const std::string text = testing::NumberedLines(40);
  // A default ViewerWait is the command wait, with no label, no entry and length 0.
  const ViewerWait command{};
  // The 63 here, like the 4 and 64 below, is the field's length, which ViewerWaitOf takes from the
  // field's first byte.
  const auto find = [](std::string entry) {
    return ViewerWait{WaitKind::kPrompt, "Enter string:", std::move(entry), 63};
  };
  const auto line = [](std::string entry) {
    return ViewerWait{WaitKind::kPrompt, "Enter line number:", std::move(entry), 4};
  };
  const auto file = [](std::string entry) {
    return ViewerWait{WaitKind::kPrompt,
                      "If you want to write to a file enter the file name. If you want to "
                      "print the file enter LPT1 or LPT2 ENTER:",
                      std::move(entry), 64};
  };
  // In the second case four keys make five waits: F meets the command wait, a the empty prompt, b
  // the entry "a", Enter the entry "ab", and the read after the last is a command again.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<ViewerWait> expected;  // at each key's read, and after the last
  } const cases[] = {
      {"commands", {"PgDn", "Down"}, {command, command, command}},
      {"find, typed and given",
       {"F", "a", "b", "Enter"},
       {command, find(""), find("a"), find("ab"), command}},
      {"find opens on the last entry, in capitals",
       {"F", "a", "Enter", "F"},
       {command, find(""), find("a"), command, find("A")}},
      {"goto line, left with Esc", {"N", "1", "Esc"}, {command, line(""), line("1"), command}},
      {"write", {"T", "x", "Esc"}, {command, file(""), file("x"), command}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ViewerWait> waits = WaitsFor(text, c.keys);
    // The counts must agree before `expected` is indexed by k.
    ASSERT_EQ(waits.size(), c.expected.size());
    for (size_t k = 0; k < waits.size(); ++k) {
      EXPECT_EQ(waits[k].kind, c.expected[k].kind) << "read " << k;
      EXPECT_EQ(waits[k].label, c.expected[k].label) << "read " << k;
      EXPECT_EQ(waits[k].entry, c.expected[k].entry) << "read " << k;
      EXPECT_EQ(waits[k].max_length, c.expected[k].max_length) << "read " << k;
    }
  }
}

TEST(ViewerWaitTest, TellsPressAnyKeyAfterARefusedCommand) {
  // WaitsFor refuses commands, so the first read already finds the runner's message. Down is the
  // key that dismisses it, and the second read waits for a command again.
  const std::vector<ViewerWait> refused = WaitsFor("Hello ~/X{echo hi}\nline two\n", {"Down"});
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].kind, WaitKind::kAnyKey);
  EXPECT_EQ(refused[0].label, "Press any key to continue.......");
  EXPECT_EQ(refused[1].kind, WaitKind::kCommand);
}

}  // namespace
}  // namespace docshow::hosts
