// RunCommand over a machine with a loaded document image: the command tail, the parameter block,
// the screen around the command, the cases that run nothing, and the key after the message.
#include "output/command_runner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "image/layout.h"
#include "platform/loader.h"
#include "platform/test_support.h"
#include "test_support/assert_ok.h"
#include "testing/viewer_kit.h"

namespace docshow::output {
namespace {

using testing::TrimmedRow;

constexpr platform::Key kAnyKey{'x', 0x2D};
constexpr std::string_view kContinue = "Press any key to continue.......";

// Keys from a queue; every command the interpreter is given writes `output` to the console.
class CommandHost : public platform::testing::ScriptedHost {
 public:
  void RunShellCommand(platform::Machine& machine, std::string_view command) override {
    ScriptedHost::RunShellCommand(machine, command);
    machine.WriteConsole(output);
  }
  std::string output;
};

// The viewer's segment of a loaded image of `text`, with a CommandRunner over it.
class CommandRig {
 public:
  explicit CommandRig(
      std::string_view text,
      platform::MachineOptions options = {.commands = platform::CommandPolicy::kAllow})
      : machine_(host, files_, std::move(options)), image_(testing::MakeImage(text)) {
    const Result<platform::LoadedProgram> program = platform::LoadProgram(machine_, image_);
    if (!program.ok()) {
      throw std::runtime_error(program.error().message);
    }
    psp = program->psp_segment;
    pc_.emplace(machine_, psp);
    segment_.emplace(machine_.memory().Segment(psp));
    text_ = std::string(text);
  }

  platform::Machine& machine() { return machine_; }
  image::ProgramSegment& segment() { return *segment_; }

  // Runs the command whose letter stands just before the first '{' of the text, or before
  // `marker` when there is no brace.
  void RunAt(std::string_view marker) {
    const size_t index = text_.find(marker);
    ASSERT_NE(index, std::string::npos) << marker;
    CommandRunner runner(*pc_, *segment_);
    runner.RunCommand(static_cast<uint16_t>(image::kTextStart + index));
  }

  // The length byte and the tail text up to and including its carriage return (or the first
  // `size` bytes when there is none).
  uint8_t TailLength() const { return segment_->Byte(image::kCommandTail); }
  std::string TailText(size_t size) const {
    std::string tail;
    for (size_t k = 0; k < size; ++k) {
      const uint8_t byte = segment_->Byte(static_cast<uint16_t>(image::kCommandTail + 1 + k));
      tail.push_back(static_cast<char>(byte));
      if (byte == 0x0D) {
        break;
      }
    }
    return tail;
  }

  CommandHost host;
  uint16_t psp = 0;

 private:
  platform::testing::MemoryFileSystem files_;
  platform::Machine machine_;
  std::vector<uint8_t> image_;
  std::optional<platform::Pc> pc_;
  std::optional<image::ProgramSegment> segment_;
  std::string text_;
};

TEST(CommandRunner, WritesTheTailFromTheBracedArgument) {
  struct Case {
    const char* name;
    std::string text;
    std::string command;  // what the interpreter runs after "/C "
  };
  const Case cases[] = {
      {"{dir}", "X{dir} and more\n", "dir"},
      {"{}", "X{}\n", ""},
      {"{ver ending at the line's end", "X{ver\nnext line}\n", "ver"},
      {"123 characters, the most that fit", "X{" + std::string(123, 'c') + "}\n",
       std::string(123, 'c')},
  };
  for (const Case& c : cases) {
    CommandRig rig(c.text);
    rig.host.keys = {kAnyKey};
    rig.RunAt("{");
    EXPECT_EQ(rig.TailLength(), 3 + c.command.size()) << c.name;
    EXPECT_EQ(rig.TailText(128), "/C " + c.command + "\r") << c.name;
    EXPECT_EQ(rig.host.commands, std::vector<std::string>{c.command}) << c.name;
  }
}

TEST(CommandRunner, PassesItsOwnSegmentInTheParameterBlock) {
  CommandRig rig("X{dir}\n");
  rig.host.keys = {kAnyKey};
  rig.RunAt("{");
  const auto word = [&](int offset) {
    return rig.segment().Word(static_cast<uint16_t>(image::kExecParameterBlock + offset));
  };
  EXPECT_EQ(word(0), 0);  // the interpreter gets a copy of the viewer's environment
  EXPECT_EQ(word(2), image::kCommandTail);
  EXPECT_EQ(word(4), rig.psp);
  EXPECT_EQ(word(6), image::kPspFirstFcb);
  EXPECT_EQ(word(8), rig.psp);
  EXPECT_EQ(word(10), image::kPspSecondFcb);
  EXPECT_EQ(word(12), rig.psp);
  // The memory block was cut to the image, in whole paragraphs.
  EXPECT_EQ(rig.machine().program_block().paragraphs, (rig.segment().ImageEnd() + 15) / 16);
}

TEST(CommandRunner, ClearsTheScreenAndShowsTheMessageBelowTheOutput) {
  CommandRig rig("X{dir}\n");
  rig.host.keys = {kAnyKey};
  rig.host.output = "one\r\ntwo";
  rig.segment().SetRestartPeriod(3);
  rig.RunAt("{");
  const platform::Screen screen = rig.machine().screen();
  EXPECT_EQ(TrimmedRow(screen, 0), "one");
  EXPECT_EQ(TrimmedRow(screen, 1), "two");
  EXPECT_EQ(TrimmedRow(screen, 2), kContinue);
  for (int row = 3; row < 25; ++row) {
    EXPECT_EQ(TrimmedRow(screen, row), "") << "row " << row;
  }
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      ASSERT_EQ(testing::AttributeAt(screen, row, column), 0x1F) << row << "," << column;
    }
  }
  // The key was taken; it answers the message, so the chain's watch goes on as it was.
  EXPECT_TRUE(rig.host.keys.empty());
  EXPECT_EQ(rig.segment().RestartPeriod(), 3);
}

TEST(CommandRunner, WhereNothingCanRunTheScreenIsStillClearedAndAKeyAwaited) {
  struct Case {
    const char* name;
    std::string text;
    platform::MachineOptions options;
  };
  const platform::MachineOptions allowed{.commands = platform::CommandPolicy::kAllow};
  const platform::MachineOptions no_commands{.commands = platform::CommandPolicy::kRefuse};
  platform::MachineOptions no_comspec = allowed;
  no_comspec.environment = {"PATH=C:\\", "COMSPECX=C:\\COMMAND.COM"};
  const Case cases[] = {
      // A cut command could do something the document did not ask for.
      {"124 characters", "X{" + std::string(124, 'c') + "}\n", allowed},
      {"commands forbidden", "X{dir}\n", no_commands},
      {"no COMSPEC", "X{dir}\n", no_comspec},
  };
  for (const Case& c : cases) {
    CommandRig rig(c.text, c.options);
    rig.host.keys = {kAnyKey};
    rig.RunAt("{");
    EXPECT_TRUE(rig.host.commands.empty()) << c.name;
    const platform::Screen screen = rig.machine().screen();
    // The message's CR LF takes it from the top left corner to row 1.
    EXPECT_EQ(TrimmedRow(screen, 0), "") << c.name;
    EXPECT_EQ(TrimmedRow(screen, 1), kContinue) << c.name;
    EXPECT_EQ(testing::AttributeAt(screen, 24, 79), 0x1F) << c.name;
    EXPECT_TRUE(rig.host.keys.empty()) << c.name;
  }
}

TEST(CommandRunner, WithoutABraceNothingHappensButTheMemoryCut) {
  CommandRig rig("Xdir}\n");
  rig.host.keys = {kAnyKey};
  const platform::Screen before = rig.machine().screen();
  rig.RunAt("dir");
  EXPECT_TRUE(rig.host.commands.empty());
  EXPECT_EQ(rig.machine().screen().cells, before.cells);
  EXPECT_EQ(rig.host.keys.size(), 1u);  // no key was awaited
  EXPECT_TRUE(rig.host.waits.empty());
  EXPECT_EQ(rig.machine().program_block().paragraphs, (rig.segment().ImageEnd() + 15) / 16);
}

// Through the player, with a real command on the host: the text's X hands over to the top of the
// document once the key after the message has been taken.
TEST(CommandRunner, TheContinueKeyDoesNotReachTheViewer) {
  hosts::PlayOptions options;
  options.commands = platform::CommandPolicy::kAllow;
  const testing::Played played =
      testing::PlayText("~/X{echo hello}\n" + testing::NumberedLines(40), "dump PgDn", options);
  ASSERT_OK(played);
  ASSERT_EQ(played.snapshots.size(), 2u);
  const platform::Screen& waiting = played.screen(0);
  EXPECT_EQ(TrimmedRow(waiting, 0), "hello");
  // The command's own line end leaves the cursor on row 1; the message's CR LF goes one further.
  EXPECT_EQ(TrimmedRow(waiting, 1), "");
  EXPECT_EQ(TrimmedRow(waiting, 2), kContinue);
  // PgDn only continued: the viewer shows its first page, title bar and status line included.
  const platform::Screen& after = played.final_screen();
  EXPECT_EQ(TrimmedRow(after, 0), std::string(38, ' ') + "Test");
  EXPECT_EQ(TrimmedRow(after, 2), "Line 0");
  EXPECT_EQ(testing::StatusRow(after), 1);
  EXPECT_FALSE(played.last().ended);
}

}  // namespace
}  // namespace docshow::output
