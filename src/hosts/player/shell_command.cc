#include "hosts/player/shell_command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "hosts/files/unique_fd.h"

namespace docshow::hosts {
namespace {

// Where the kernel cannot tell of a process's end through a file descriptor, the output is read
// with a look at the shell this often.
constexpr int kExitLookMs = 10;

// Appends what `fd` holds now, without waiting for more.
void ReadWhatIsThere(int fd, std::string& output) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      return;
    }
  }
}

// What the shell writes to `output_fd` until it exits: a background job it started may hold the
// pipe open for as long as it runs, and it is not waited for. The pipe is closed on return, before
// the caller looks at what is left of the shell's group: a job that writes on finds no reader.
std::string ReadUntilExit(pid_t shell, UniqueFd output_fd) {
  const UniqueFd exit_fd(static_cast<int>(syscall(SYS_pidfd_open, shell, 0)));
  std::string output;
  bool reading = true;
  while (reading && !ShellExited(shell, false)) {
    pollfd ready[] = {{output_fd.get(), POLLIN, 0}, {exit_fd.get(), POLLIN, 0}};
    if (poll(ready, exit_fd.valid() ? 2 : 1, exit_fd.valid() ? -1 : kExitLookMs) < 0 &&
        errno != EINTR) {
      break;
    }
    if (ready[0].revents != 0) {
      char buffer[4096];
      const ssize_t count = read(output_fd.get(), buffer, sizeof buffer);
      if (count > 0) {
        output.append(buffer, static_cast<size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        reading = false;  // the shell closed its output: only its exit is left to wait for
      }
    }
  }
  ShellExited(shell, true);
  // What the shell wrote before it exited is in the pipe; what others write later is not read.
  ReadWhatIsThere(output_fd.get(), output);
  return output;
}

}  // namespace

std::string RunShellCapturingOutput(std::string_view command, const std::string& working_directory,
                                    CommandGroups& groups) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return std::string("sh: cannot make a pipe: ") + std::strerror(errno) + "\n";
  }
  UniqueFd output_fd(fds[0]);
  UniqueFd shell_output(fds[1]);
  UniqueFd null_input(open("/dev/null", O_RDONLY | O_CLOEXEC));
  const pid_t shell = StartShell(std::string(command), {null_input.get(), shell_output.get()},
                                 working_directory.empty() ? "." : working_directory);
  const int start_error = errno;
  // The shell has its own copies: the pipe comes to its end only once every writer's is closed.
  shell_output.Reset();
  null_input.Reset();
  if (shell < 0) {
    return std::string("sh: cannot start a process: ") + std::strerror(start_error) + "\n";
  }
  std::string output = ReadUntilExit(shell, std::move(output_fd));
  groups.Finish(shell);
  return output;
}

std::string ToConsoleLineEnds(std::string_view output) {
  std::string console;
  console.reserve(output.size());
  for (const char c : output) {
    if (c == '\n') {
      console += '\r';
    }
    console += c;
  }
  return console;
}

}  // namespace docshow::hosts
