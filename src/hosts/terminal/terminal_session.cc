#include "hosts/terminal/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>

namespace docshow::hosts {
namespace {

constexpr std::array<int, 8> kHandledSignals = {SIGINT,  SIGTERM, SIGHUP,   SIGQUIT,
                                                SIGTSTP, SIGCONT, SIGWINCH, SIGCHLD};

// What the handler may touch: flags, the pipe, and what it needs to give the terminal back.
volatile std::sig_atomic_t resized_flag = 0;
volatile std::sig_atomic_t stop_flag = 0;
volatile std::sig_atomic_t continued_flag = 0;
volatile std::sig_atomic_t end_signal_flag = 0;
volatile std::sig_atomic_t child_flag = 0;
// The process group of a command that runs in the foreground; 0 while none does.
volatile std::sig_atomic_t command_group = 0;
int wake_pipe[2] = {-1, -1};
int terminal_input_fd = -1;
int terminal_output_fd = -1;
termios terminal_saved{};
char emergency_reset[512];
volatile std::sig_atomic_t emergency_reset_length = 0;
std::array<struct sigaction, kHandledSignals.size()> previous_actions{};
bool session_open = false;

// Async-signal-safe: the run did not unwind after the first ending signal, so the terminal is
// given back from here and the process ends by the signal.
void EndFromHandler(int signal_number) {
  // A command must not outlive docshow.
  if (command_group > 0) {
    kill(-static_cast<pid_t>(command_group), SIGKILL);
  }
  if (emergency_reset_length > 0) {
    (void)!write(terminal_output_fd, emergency_reset, static_cast<size_t>(emergency_reset_length));
  }
  tcsetattr(terminal_input_fd, TCSADRAIN, &terminal_saved);
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  // Blocked while this handler runs; delivered, and fatal, as soon as it returns.
  raise(signal_number);
}

void OnSignal(int signal_number) {
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGWINCH:
      resized_flag = 1;
      break;
    case SIGTSTP:
      stop_flag = 1;
      break;
    case SIGCONT:
      continued_flag = 1;
      break;
    case SIGCHLD:
      child_flag = 1;
      break;
    default:
      if (end_signal_flag != 0) {
        EndFromHandler(signal_number);
      }
      end_signal_flag = signal_number;
      break;
  }
  const char byte = 0;
  (void)!write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

sigset_t HandledSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kHandledSignals) {
    sigaddset(&set, signal_number);
  }
  return set;
}

// Keeps the handler away while the flags or the reset bytes are read or written.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    const sigset_t set = HandledSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

TerminalSession::TerminalSession(int input_fd, int output_fd)
    : input_fd_(input_fd), output_fd_(output_fd) {
  if (session_open) {
    throw std::logic_error("one terminal session at a time");
  }
  if (!isatty(input_fd) || !isatty(output_fd)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  if (tcgetattr(input_fd, &saved_) != 0) {
    throw std::runtime_error("cannot read the terminal's settings");
  }
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    // Named by its cause: most often too many open files (ulimit -n).
    throw std::runtime_error(std::string("cannot create a pipe for signals: ") +
                             std::strerror(errno));
  }
  terminal_input_fd = input_fd;
  terminal_output_fd = output_fd;
  terminal_saved = saved_;
  emergency_reset_length = 0;
  resized_flag = 0;
  stop_flag = 0;
  continued_flag = 0;
  end_signal_flag = 0;
  child_flag = 0;
  command_group = 0;
  session_open = true;

  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (size_t index = 0; index < kHandledSignals.size(); ++index) {
    sigaction(kHandledSignals[index], &action, &previous_actions[index]);
  }
}

TerminalSession::~TerminalSession() {
  for (size_t index = 0; index < kHandledSignals.size(); ++index) {
    sigaction(kHandledSignals[index], &previous_actions[index], nullptr);
  }
  RestoreSettings();
  close(wake_pipe[0]);
  close(wake_pipe[1]);
  wake_pipe[0] = wake_pipe[1] = -1;
  session_open = false;
}

int TerminalSession::signal_fd() const { return wake_pipe[0]; }

SignalEvents TerminalSession::TakeSignals() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
  SignalsBlocked blocked;
  SignalEvents events;
  events.resized = resized_flag != 0;
  events.stop_requested = stop_flag != 0;
  events.continued = continued_flag != 0;
  events.child_changed = child_flag != 0;
  // The ending signal stays recorded, so that a second one finds it and ends the process even
  // if the run never gets to unwind.
  events.end_signal = end_signal_flag;
  resized_flag = 0;
  stop_flag = 0;
  continued_flag = 0;
  child_flag = 0;
  return events;
}

void TerminalSession::RestoreSettings() const { tcsetattr(input_fd_, TCSADRAIN, &saved_); }

void TerminalSession::SetEmergencyReset(const std::string& bytes) {
  SignalsBlocked blocked;
  const size_t length = std::min(bytes.size(), sizeof emergency_reset);
  std::copy_n(bytes.data(), length, emergency_reset);
  emergency_reset_length = static_cast<std::sig_atomic_t>(length);
}

void TerminalSession::SetCommandGroup(pid_t group) {
  SignalsBlocked blocked;
  command_group = group;
}

void TerminalSession::StopProcess() {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &default_action, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // the process stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
}

void TerminalSession::Write(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t written = write(output_fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace docshow::hosts
