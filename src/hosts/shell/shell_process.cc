#include "hosts/shell/shell_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace docshow::hosts {
namespace {

constexpr int kCannotRun = 127;

void Say(const char* message, size_t size) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, size);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunShell(pid_t parent, const char* command, const ShellStreams& streams,
                           const char* directory) {
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) {
    _exit(kCannotRun);  // docshow died before the request was made
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    sigaction(signal_number, &fallback, nullptr);  // refused for SIGKILL and SIGSTOP: no matter
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (streams.input >= 0) {
    dup2(streams.input, STDIN_FILENO);
  }
  if (streams.output >= 0) {
    dup2(streams.output, STDOUT_FILENO);
    dup2(streams.output, STDERR_FILENO);
  }
  if (directory[0] != '\0' && chdir(directory) != 0) {
    static constexpr char kMessage[] = "sh: cannot change to the working directory\n";
    Say(kMessage, sizeof kMessage - 1);
    _exit(kCannotRun);
  }
  execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  static constexpr char kMessage[] = "sh: cannot run /bin/sh\n";
  Say(kMessage, sizeof kMessage - 1);
  _exit(kCannotRun);
}

// Whether a process other than the leader `group` is in process group `group` and alive.
bool OthersInGroup(pid_t group) {
  const std::string leader = std::to_string(group);
  const auto is_digit = [](unsigned char c) { return c >= '0' && c <= '9'; };
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), is_digit) || name == leader) {
      continue;
    }
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
      continue;
    }
    // pid (name) state ppid pgrp ...: the name may hold anything, so read from its last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    pid_t process_group = 0;
    if (rest >> state >> parent >> process_group && process_group == group && state != 'Z') {
      return true;
    }
  }
  return false;
}

void Reap(pid_t shell) {
  while (waitpid(shell, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

pid_t StartShell(const std::string& command, const ShellStreams& streams,
                 const std::string& directory) {
  const pid_t parent = getpid();
  // No handler of docshow's may run in the child before it has put the defaults back.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  const pid_t child = fork();
  if (child == 0) {
    RunShell(parent, command.c_str(), streams, directory.c_str());
  }
  const int fork_error = errno;
  if (child > 0) {
    setpgid(child, child);  // the child does so too: whichever runs first
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  errno = fork_error;
  return child;
}

bool ShellExited(pid_t shell, bool block) {
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(shell), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG)) ==
        0) {
      return info.si_pid == shell;
    }
    if (errno != EINTR) {
      return true;  // not docshow's child (any more): nothing to wait for
    }
  }
}

void CommandGroups::Finish(pid_t shell) {
  std::erase_if(kept_, [](pid_t group) {
    if (OthersInGroup(group)) {
      return false;
    }
    Reap(group);
    return true;
  });
  if (OthersInGroup(shell)) {
    kept_.push_back(shell);
  } else {
    Reap(shell);
  }
}

void CommandGroups::EndAll() {
  for (const pid_t group : kept_) {
    kill(-group, SIGTERM);
    kill(-group, SIGCONT);  // a stopped process would not see the signal
  }
  for (int waited_ms = 0;
       waited_ms < kCommandGraceMs && std::any_of(kept_.begin(), kept_.end(), OthersInGroup);
       waited_ms += 10) {
    poll(nullptr, 0, 10);
  }
  for (const pid_t group : kept_) {
    kill(-group, SIGKILL);
    Reap(group);
  }
  kept_.clear();
}

}  // namespace docshow::hosts
