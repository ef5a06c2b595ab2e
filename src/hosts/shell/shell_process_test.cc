// A document's command as a process group of its own: what it leaves running ends when docshow
// leaves, and the shell ends when docshow dies.
#include "hosts/shell/shell_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace docshow::hosts {
namespace {

// How long a process may take to end before the test counts it as left running; not a measure
// of speed.
constexpr auto kHangGuard = std::chrono::seconds(10);

// Whether process `pid` still runs (a zombie has ended).
bool Runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) {
    return false;
  }
  const size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z';
}

bool EndsInTime(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
  while (Runs(pid) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !Runs(pid);
}

// Starts `command` with its output into a pipe; returns the shell and the output's first line.
std::pair<pid_t, pid_t> StartReadingAPid(const std::string& command) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t shell = StartShell(command, {-1, fds[1]});
  close(fds[1]);
  std::string text;
  char byte = 0;
  while (read(fds[0], &byte, 1) == 1 && byte != '\n') {
    text += byte;
  }
  close(fds[0]);
  return {shell, static_cast<pid_t>(std::stol(text.empty() ? "0" : text))};
}

TEST(StartShellTest, LeadsAProcessGroupOfItsOwn) {
  // The fifth field of /proc/PID/stat is the process group.
  const auto [shell, group] = StartReadingAPid("cut -d' ' -f5 /proc/$$/stat");
  ASSERT_GT(shell, 0);
  EXPECT_EQ(group, shell);
  ASSERT_TRUE(ShellExited(shell, true));
  CommandGroups groups;
  groups.Finish(shell);
  // Nothing was left running: the shell is reaped at once.
  EXPECT_EQ(waitpid(shell, nullptr, WNOHANG), -1);
}

TEST(StartShellTest, TheShellEndsWhenDocshowDies) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A stand-in for docshow that starts the command and is killed while it runs.
  const pid_t docshow = fork();
  if (docshow == 0) {
    // exec: the shell itself is what sleeps, so that nothing of the group outlives the test and
    // holds its output open.
    const pid_t shell = StartShell("exec sleep 600", {});
    [[maybe_unused]] const ssize_t written = write(fds[1], &shell, sizeof shell);
    pause();
    _exit(0);
  }
  close(fds[1]);
  pid_t shell = 0;
  ASSERT_EQ(read(fds[0], &shell, sizeof shell), static_cast<ssize_t>(sizeof shell));
  close(fds[0]);
  ASSERT_TRUE(Runs(shell));
  kill(docshow, SIGKILL);
  waitpid(docshow, nullptr, 0);
  EXPECT_TRUE(EndsInTime(shell));
  kill(-shell, SIGKILL);  // whatever a failure left of the group
}

TEST(CommandGroupsTest, EndsABackgroundJobWhenDocshowLeaves) {
  const auto [shell, job] = StartReadingAPid("sleep 600 & echo $!");
  ASSERT_GT(job, 0);
  ASSERT_TRUE(ShellExited(shell, true));
  {
    CommandGroups groups;
    groups.Finish(shell);
    // The job runs on while docshow does.
    EXPECT_TRUE(Runs(job));
  }
  EXPECT_TRUE(EndsInTime(job));
  EXPECT_EQ(waitpid(shell, nullptr, WNOHANG), -1);  // reaped
}

}  // namespace
}  // namespace docshow::hosts
