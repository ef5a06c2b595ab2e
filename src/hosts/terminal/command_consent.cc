#include "hosts/terminal/command_consent.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace docshow::hosts {
namespace {

// A longer answer is not a yes; the rest of its line is read and dropped.
constexpr size_t kMaxAnswer = 16;

// How long the keyboard must have been still, with the question on the screen, before an answer
// is taken. Keys typed ahead (a document may ask for "y, y, Enter" over a key wait just before
// its command) come at typing speed, 50 to 300 ms apart, and a held key repeats every 30 to 40
// ms: each one starts the wait again, so that none of them answers. A reader who answers the
// question has first seen it appear (a person needs some 250 ms just to notice a change on the
// screen) and read the command, which takes longer than this; the answer prompt appears when the
// wait is over, and from then on keys count.
constexpr int64_t kStillMs = 500;

std::string Question(std::string_view command) {
  return "\r\ndocshow: the document wants to run this command on your computer:\r\n\r\n    " +
         PrintableCommand(command) + "\r\n\r\n";
}
constexpr std::string_view kPrompt =
    "Run it? Type yes and Enter to run it; anything else does not run it: ";

int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// The terminal's own settings, put back (with what was typed meanwhile thrown away) when the
// wait for a still keyboard ends, however it ends.
class QuietKeyboard {
 public:
  explicit QuietKeyboard(int fd) : fd_(fd) {
    tcgetattr(fd_, &own_);
    termios quiet = own_;
    // Keys are read as they come and dropped, without being shown; Ctrl-C still ends docshow.
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSAFLUSH, &quiet);
  }
  ~QuietKeyboard() { tcsetattr(fd_, TCSAFLUSH, &own_); }
  QuietKeyboard(const QuietKeyboard&) = delete;
  QuietKeyboard& operator=(const QuietKeyboard&) = delete;

 private:
  int fd_;
  termios own_{};
};

enum class Wait : uint8_t { kStill, kStopped };

// Waits, once the question has reached the terminal, until no key has come for kStillMs; every
// key that comes meanwhile is thrown away. kStopped when docshow is asked to stop (the question
// is shown again once it goes on). Throws EndedBySignal for an ending signal.
Wait WaitForStillKeyboard(TerminalSession& session) {
  tcdrain(session.output_fd());
  const QuietKeyboard quiet(session.input_fd());
  int64_t until = MonotonicMs() + kStillMs;
  for (;;) {
    const SignalEvents events = session.TakeSignals();
    if (events.end_signal != 0) {
      throw EndedBySignal{events.end_signal};
    }
    if (events.stop_requested) {
      return Wait::kStopped;  // stopped once the terminal has its own settings back
    }
    const int64_t left = until - MonotonicMs();
    if (left <= 0) {
      return Wait::kStill;
    }
    pollfd fds[] = {{session.input_fd(), POLLIN, 0}, {session.signal_fd(), POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) {
      return Wait::kStill;  // the answer's read finds out what is wrong
    }
    if (fds[0].revents != 0) {
      char bytes[256];
      if (read(session.input_fd(), bytes, sizeof bytes) <= 0 && (fds[0].revents & POLLHUP)) {
        return Wait::kStill;  // the terminal has gone: the answer's read ends with it
      }
      until = MonotonicMs() + kStillMs;
    }
  }
}

}  // namespace

bool AskToRunCommand(TerminalSession& session, std::string_view command) {
  std::string answer;
  bool too_long = false;
  bool ask = true;
  for (;;) {
    if (ask) {
      tcflush(session.input_fd(), TCIFLUSH);
      session.Write(Question(command));
      if (WaitForStillKeyboard(session) == Wait::kStopped) {
        session.StopProcess();
        continue;
      }
      session.Write(kPrompt);
      answer.clear();
      too_long = false;
      ask = false;
    }
    const SignalEvents events = session.TakeSignals();
    if (events.end_signal != 0) {
      throw EndedBySignal{events.end_signal};
    }
    if (events.stop_requested) {
      session.StopProcess();
      ask = true;
      continue;
    }
    pollfd fds[] = {{session.input_fd(), POLLIN, 0}, {session.signal_fd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) {
      return false;
    }
    if (fds[0].revents == 0) {
      continue;
    }
    char byte = 0;
    const ssize_t count = read(session.input_fd(), &byte, 1);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    }
    if (count <= 0) {
      return false;  // the end of input, or the terminal has gone
    }
    if (byte == '\n' || byte == '\r') {
      return !too_long && IsExplicitYes(answer);
    }
    if (answer.size() == kMaxAnswer) {
      too_long = true;
    } else {
      answer += byte;
    }
  }
}

std::string RefusedCommandLine(std::string_view command, std::string_view reason) {
  return "docshow view: did not run the document's command (" + std::string(reason) +
         "): " + PrintableCommand(command) + "\r\n";
}

}  // namespace docshow::hosts
