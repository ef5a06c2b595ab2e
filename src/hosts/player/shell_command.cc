#include "hosts/player/shell_command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace docshow::hosts {
namespace {

constexpr int kCannotRun = 127;

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunChild(int output_fd, const char* command, const char* directory) {
  const int null_fd = open("/dev/null", O_RDONLY);
  if (null_fd >= 0) {
    dup2(null_fd, STDIN_FILENO);
  }
  dup2(output_fd, STDOUT_FILENO);
  dup2(output_fd, STDERR_FILENO);
  if (chdir(directory) != 0) {
    static constexpr char kMessage[] = "sh: cannot change to the working directory\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(kCannotRun);
  }
  execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  static constexpr char kMessage[] = "sh: cannot run /bin/sh\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kCannotRun);
}

}  // namespace

std::string RunShellCapturingOutput(std::string_view command,
                                    const std::string& working_directory) {
  // Both strings are made before fork: the child may not allocate.
  const std::string command_line(command);
  const std::string directory = working_directory.empty() ? "." : working_directory;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return std::string("sh: cannot make a pipe: ") + std::strerror(errno) + "\n";
  }
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return std::string("sh: cannot start a process: ") + std::strerror(errno) + "\n";
  }
  if (child == 0) {
    RunChild(fds[1], command_line.c_str(), directory.c_str());
  }
  close(fds[1]);
  std::string output;
  char buffer[4096];
  while (true) {
    const ssize_t count = read(fds[0], buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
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
