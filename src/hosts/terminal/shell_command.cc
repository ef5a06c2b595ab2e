#include "hosts/terminal/shell_command.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

namespace docshow::hosts {
namespace {

// How long a command may take to end after docshow has passed it an ending signal, before its
// group is killed.
constexpr int kGraceMs = 200;

// Gives the terminal's foreground to a process group. Called from the background as well (when
// docshow takes the terminal back), where the call would stop docshow with SIGTTOU unless that is
// blocked.
void GiveForeground(int terminal_fd, pid_t group) {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &ttou, &previous);
  tcsetpgrp(terminal_fd, group);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// The command's process: its group, and whose the terminal is while it runs.
class RunningCommand {
 public:
  RunningCommand(TerminalSession& session, pid_t child, bool foreground)
      : session_(session), child_(child), foreground_(foreground) {
    session_.SetCommandGroup(child_);
    TakeForeground();
  }
  ~RunningCommand() {
    TakeTerminalBack();
    session_.SetCommandGroup(0);
  }
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;

  // Waits until the command ends; returns its wait status.
  int Wait() {
    for (;;) {
      int status = 0;
      const pid_t changed = waitpid(child_, &status, WNOHANG | WUNTRACED);
      if (changed == child_) {
        if (WIFSTOPPED(status)) {
          const int stop_signal = WSTOPSIG(status);
          if (stop_signal == SIGTTIN || stop_signal == SIGTTOU) {
            // It touched the terminal before it was handed the foreground: hand it again.
            TakeForeground();
            kill(-child_, SIGCONT);
          } else {
            StopTogether();
          }
          continue;
        }
        return status;
      }
      if (changed < 0 && errno != EINTR) {
        return -1;
      }
      const SignalEvents events = session_.TakeSignals();
      if (events.end_signal != 0) {
        EndGroup(events.end_signal);
        throw EndedBySignal{events.end_signal};
      }
      if (events.stop_requested) {
        kill(-child_, SIGSTOP);
        StopTogether();
        continue;
      }
      if (events.child_changed) {
        continue;  // look again at once: the signal may be this command's
      }
      pollfd fds[] = {{session_.signal_fd(), POLLIN, 0}};
      poll(fds, 1, -1);
    }
  }

 private:
  // The command stopped (Ctrl-Z reached it, or docshow was asked to stop): docshow stops too, so
  // that the shell sees the job stopped, and both go on when it is continued.
  void StopTogether() {
    TakeTerminalBack();
    session_.StopProcess();
    TakeForeground();
    kill(-child_, SIGCONT);
  }

  // Passes `signal_number` to the whole group, gives it a moment to end, and kills what is left.
  void EndGroup(int signal_number) {
    kill(-child_, signal_number);
    kill(-child_, SIGCONT);  // a stopped process would not see the signal
    int waited_ms = 0;
    int status = 0;
    bool ended = false;
    while (!ended && waited_ms < kGraceMs) {
      ended = waitpid(child_, &status, WNOHANG) == child_;
      if (!ended) {
        pollfd fds[] = {{session_.signal_fd(), POLLIN, 0}};
        poll(fds, 1, 10);
        waited_ms += 10;
      }
    }
    // What the command started (a pipeline's other members, a background job) goes too.
    kill(-child_, SIGKILL);
    if (!ended) {
      while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }

  // The command gets the terminal's foreground.
  void TakeForeground() {
    if (foreground_) {
      GiveForeground(session_.input_fd(), child_);
    }
  }

  // docshow gets it back.
  void TakeTerminalBack() {
    if (foreground_) {
      GiveForeground(session_.input_fd(), getpgrp());
    }
  }

  TerminalSession& session_;
  pid_t child_;
  bool foreground_;
};

}  // namespace

int RunShellCommandLine(TerminalSession& session, std::string_view command) {
  const std::string text(command);
  char shell[] = "/bin/sh";
  char name[] = "sh";
  char option[] = "-c";
  char* argv[] = {name, option, const_cast<char*>(text.c_str()), nullptr};

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  sigset_t empty;
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  // A group of its own, so that the whole of what the command starts can be ended at once.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  pid_t child = 0;
  const int spawned = posix_spawn(&child, shell, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    return -1;
  }
  // Only a viewer that has the terminal's foreground can hand it on.
  const bool foreground = tcgetpgrp(session.input_fd()) == getpgrp();
  RunningCommand running(session, child, foreground);
  return running.Wait();
}

}  // namespace docshow::hosts
