#include "hosts/terminal/shell_command.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <string>

extern char** environ;

namespace docshow::hosts {
namespace {

// Sets the dispositions the viewer has while a command runs, and puts the old ones back.
class CommandSignals {
 public:
  CommandSignals() {
    Set(0, SIGINT, SIG_IGN);
    Set(1, SIGQUIT, SIG_IGN);
    Set(2, SIGTSTP, SIG_DFL);
  }
  ~CommandSignals() {
    for (size_t index = 0; index < kSignals.size(); ++index) {
      sigaction(kSignals[index], &previous_[index], nullptr);
    }
  }
  CommandSignals(const CommandSignals&) = delete;
  CommandSignals& operator=(const CommandSignals&) = delete;

 private:
  static constexpr std::array<int, 3> kSignals = {SIGINT, SIGQUIT, SIGTSTP};
  void Set(size_t index, int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, &previous_[index]);
  }
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace

int RunShellCommandLine(std::string_view command) {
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
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  CommandSignals signals;
  pid_t child = 0;
  const int spawned = posix_spawn(&child, shell, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    return -1;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return status;
}

}  // namespace docshow::hosts
