// The real terminal for the length of one run: its settings are saved at the start and given back
// however the run ends, and the signals that concern it become events that the host reads between
// two waits.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>

namespace docshow::hosts {

// Thrown by the host when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrives (or the terminal goes away):
// the run unwinds, the terminal is given back, and the process then ends by the same signal.
struct EndedBySignal {
  int signal = 0;
};

struct SignalEvents {
  bool resized = false;         // SIGWINCH
  bool stop_requested = false;  // SIGTSTP
  bool continued = false;       // SIGCONT: the terminal may have been used meanwhile
  bool child_changed = false;   // SIGCHLD: a child process ended or stopped
  int end_signal = 0;           // SIGINT, SIGTERM, SIGHUP or SIGQUIT; 0 for none
};

// One at a time: the signal handlers are the process's own.
class TerminalSession {
 public:
  // Saves the settings of the terminal on `input_fd` and installs the signal handlers. Throws
  // std::runtime_error when `input_fd` or `output_fd` is not a terminal.
  TerminalSession(int input_fd, int output_fd);
  // Gives the terminal its saved settings back and puts the old signal handlers back.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int input_fd() const { return input_fd_; }
  int output_fd() const { return output_fd_; }
  // Writes all of `bytes` to the terminal, again after an interrupted write; gives up on an error
  // (a terminal gone is noticed where keys are read).
  void Write(std::string_view bytes) const;
  // Readable whenever a signal has arrived; TakeSignals empties it.
  int signal_fd() const;

  // The signals that arrived since the last call.
  SignalEvents TakeSignals();

  // Puts back the settings the terminal had when the session began.
  void RestoreSettings() const;

  // The bytes that reset what the screen library changed on the terminal (attributes, cursor,
  // keypad mode, alternate screen). A second ending signal that arrives before the run could
  // unwind writes them from the signal handler, restores the settings and ends the process.
  void SetEmergencyReset(const std::string& bytes);

  // The process group of the command that runs now (0: none). A second ending signal that ends
  // the process from the handler kills that group first.
  void SetCommandGroup(pid_t group);

  // Stops the process as SIGTSTP does by default and returns once it is continued.
  void StopProcess();

 private:
  int input_fd_;
  int output_fd_;
  termios saved_{};
};

}  // namespace docshow::hosts
