// A document's command started on the host: /bin/sh -c as the leader of a process group of its
// own, so that whatever the command starts can be ended with it, and that group ended when
// docshow leaves.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace docshow::hosts {

// How long a command's processes have to end after docshow has passed them an ending signal,
// before SIGKILL ends what is left of the group.
inline constexpr int kCommandGraceMs = 200;

// Where the shell's standard streams go; -1 leaves docshow's own.
struct ShellStreams {
  int input = -1;
  int output = -1;  // standard output and standard error both
};

// Starts /bin/sh -c `command` in `directory` (empty: docshow's own) as the leader of a new
// process group, with every signal at its default and none blocked. The kernel kills the shell
// should docshow die before it ends (a parent-death signal). A shell that cannot change to
// `directory` or cannot be run says why on its output and exits with 127. Returns the shell's
// pid, or -1 (with errno) when no process could be started.
pid_t StartShell(const std::string& command, const ShellStreams& streams,
                 const std::string& directory = {});

// The shell of `shell` has exited when this returns true (its exit is seen, but it is not
// reaped); false while it runs or is stopped. Waits for it when `block`.
bool ShellExited(pid_t shell, bool block);

// The process groups of commands whose shell has exited while something it started (a
// background job) still runs: they are ended when docshow leaves, at the latest. Each group's
// shell is kept unreaped until then, so that the group's number cannot pass to another process.
class CommandGroups {
 public:
  CommandGroups() = default;
  ~CommandGroups() { EndAll(); }
  CommandGroups(const CommandGroups&) = delete;
  CommandGroups& operator=(const CommandGroups&) = delete;

  // `shell` has exited (ShellExited): reaps it, or keeps its group while others of it run.
  // Groups kept earlier that have emptied meanwhile are let go.
  void Finish(pid_t shell);

  // Ends every group kept (SIGTERM, and SIGKILL for what is left after a moment) and reaps
  // their shells.
  void EndAll();

 private:
  std::vector<pid_t> kept_;
};

}  // namespace docshow::hosts
