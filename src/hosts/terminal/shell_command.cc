#include "hosts/terminal/shell_command.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "hosts/shell/shell_process.h"

namespace docshow::hosts {
namespace {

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

  // Waits until the command's shell ends, then hands its group to `groups` (which ends what it
  // left running when docshow leaves).
  void Wait(CommandGroups& groups) {
    for (;;) {
      if (ShellExited(child_, false)) {
        groups.Finish(child_);
        return;
      }
      siginfo_t stop{};
      // Only a stop is taken here; the exit is left for ShellExited to see.
      if (waitid(P_PID, static_cast<id_t>(child_), &stop, WSTOPPED | WNOHANG) == 0 &&
          stop.si_pid == child_) {
        if (stop.si_status == SIGTTIN || stop.si_status == SIGTTOU) {
          // It touched the terminal before it was handed the foreground: hand it again.
          TakeForeground();
          kill(-child_, SIGCONT);
        } else {
          StopTogether();
        }
        continue;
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
  // The shell is reaped last, so that the group's number stays its own until then.
  void EndGroup(int signal_number) {
    kill(-child_, signal_number);
    kill(-child_, SIGCONT);  // a stopped process would not see the signal
    for (int waited_ms = 0; waited_ms < kCommandGraceMs && !ShellExited(child_, false);
         waited_ms += 10) {
      pollfd fds[] = {{session_.signal_fd(), POLLIN, 0}};
      poll(fds, 1, 10);
    }
    // What the command started (a pipeline's other members, a background job) goes too.
    kill(-child_, SIGKILL);
    while (waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {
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

void RunShellCommandLine(TerminalSession& session, std::string_view command,
                         CommandGroups& groups) {
  const pid_t child = StartShell(std::string(command), {});
  if (child < 0) {
    return;
  }
  // Only a viewer that has the terminal's foreground can hand it on.
  const bool foreground = tcgetpgrp(session.input_fd()) == getpgrp();
  RunningCommand running(session, child, foreground);
  running.Wait(groups);
}

}  // namespace docshow::hosts
