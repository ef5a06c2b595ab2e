#include "hosts/terminal/command_consent.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace docshow::hosts {
namespace {

// A longer answer is not a yes; the rest of its line is read and dropped.
constexpr size_t kMaxAnswer = 16;

std::string Question(std::string_view command) {
  return "\r\ndocshow: the document wants to run this command on your computer:\r\n\r\n    " +
         PrintableCommand(command) +
         "\r\n\r\nRun it? Type yes and Enter to run it; anything else does not run it: ";
}

}  // namespace

bool AskToRunCommand(TerminalSession& session, std::string_view command) {
  tcflush(session.input_fd(), TCIFLUSH);
  session.Write(Question(command));
  std::string answer;
  bool too_long = false;
  for (;;) {
    const SignalEvents events = session.TakeSignals();
    if (events.end_signal != 0) {
      throw EndedBySignal{events.end_signal};
    }
    if (events.stop_requested) {
      session.StopProcess();
      tcflush(session.input_fd(), TCIFLUSH);
      session.Write(Question(command));
      answer.clear();
      too_long = false;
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
