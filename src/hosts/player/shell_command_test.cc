#include "hosts/player/shell_command.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace docshow::hosts {
namespace {

class RunShellCapturingOutputTest : public ::testing::Test {
 protected:
  CommandGroups groups_;
};

TEST_F(RunShellCapturingOutputTest, CapturesBothStreamsInOrder) {
  EXPECT_EQ(RunShellCapturingOutput("echo out; echo err >&2; echo more", ".", groups_),
            "out\nerr\nmore\n");
}

TEST_F(RunShellCapturingOutputTest, RunsInTheWorkingDirectoryWithNoInput) {
  const std::filesystem::path folder = std::filesystem::canonical(testing::TempDir());
  EXPECT_EQ(RunShellCapturingOutput("pwd", folder.string(), groups_), folder.string() + "\n");
  // cat would wait for ever on a terminal; with no input it ends at once.
  EXPECT_EQ(RunShellCapturingOutput("cat; echo done", ".", groups_), "done\n");
}

TEST_F(RunShellCapturingOutputTest, SaysWhyACommandDidNotRun) {
  EXPECT_NE(RunShellCapturingOutput("no-such-command-here", ".", groups_).find("not found"),
            std::string::npos);
  EXPECT_EQ(RunShellCapturingOutput("pwd", "/no/such/folder", groups_),
            "sh: cannot change to the working directory\n");
}

// A background job may keep the output open for as long as it runs: the output is read until the
// shell exits, and the job is ended when the groups are.
TEST_F(RunShellCapturingOutputTest, StopsReadingOnceTheShellHasExited) {
  const std::filesystem::path pid_file = std::filesystem::path(testing::TempDir()) / "job.pid";
  EXPECT_EQ(
      RunShellCapturingOutput(
          "echo start; sleep 600 & echo $! > '" + pid_file.string() + "'; echo end", ".", groups_),
      "start\nend\n");
  pid_t job = 0;
  std::ifstream(pid_file) >> job;
  ASSERT_GT(job, 0);
  EXPECT_EQ(kill(job, 0), 0);  // still running: not waited for
  groups_.EndAll();
  // Ended: gone, or a zombie until its new parent reaps it.
  std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
  std::string line;
  const bool ended = !std::getline(stat, line) || line.substr(line.rfind(')') + 2, 1) == "Z";
  EXPECT_TRUE(ended) << line;
}

TEST(ToConsoleLineEndsTest, TurnsEachLfIntoCrLf) {
  EXPECT_EQ(ToConsoleLineEnds("a\nb\n\nc"), "a\r\nb\r\n\r\nc");
  EXPECT_EQ(ToConsoleLineEnds(""), "");
}

}  // namespace
}  // namespace docshow::hosts
