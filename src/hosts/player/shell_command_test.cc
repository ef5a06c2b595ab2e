#include "hosts/player/shell_command.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace docshow::hosts {
namespace {

TEST(RunShellCapturingOutputTest, CapturesBothStreamsInOrder) {
  EXPECT_EQ(RunShellCapturingOutput("echo out; echo err >&2; echo more", "."), "out\nerr\nmore\n");
}

TEST(RunShellCapturingOutputTest, RunsInTheWorkingDirectoryWithNoInput) {
  const std::filesystem::path folder = std::filesystem::canonical(testing::TempDir());
  EXPECT_EQ(RunShellCapturingOutput("pwd", folder.string()), folder.string() + "\n");
  // cat would wait for ever on a terminal; with no input it ends at once.
  EXPECT_EQ(RunShellCapturingOutput("cat; echo done", "."), "done\n");
}

TEST(RunShellCapturingOutputTest, SaysWhyACommandDidNotRun) {
  EXPECT_NE(RunShellCapturingOutput("no-such-command-here", ".").find("not found"),
            std::string::npos);
  EXPECT_EQ(RunShellCapturingOutput("pwd", "/no/such/folder"),
            "sh: cannot change to the working directory\n");
}

TEST(ToConsoleLineEndsTest, TurnsEachLfIntoCrLf) {
  EXPECT_EQ(ToConsoleLineEnds("a\nb\n\nc"), "a\r\nb\r\n\r\nc");
  EXPECT_EQ(ToConsoleLineEnds(""), "");
}

}  // namespace
}  // namespace docshow::hosts
