// For tests that use a program as a person does, in a real terminal: a tmux server of the test's
// own with one window, keys sent as typed, and the window's text read back.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace docshow::testing {

// What `command` writes on standard output (run by /bin/sh).
inline std::string OutputOf(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      out.append(buffer, count);
    }
    pclose(pipe);
  }
  return out;
}

// True when `program` can be run from PATH.
inline bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// One tmux window running a command, ended with the test. Check Installed("tmux") first.
class TmuxSession {
 public:
  // Runs `command` (a shell command line) in `folder`, in a window `columns` x `rows`.
  TmuxSession(const std::string& folder, const std::string& command, int columns = 80,
              int rows = 25)
      : server_("docshow-test-" + std::to_string(getpid()) + "-" + std::to_string(++sessions_)) {
    Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
         Quoted(folder) + " " + Quoted(command));
  }
  ~TmuxSession() { Tmux("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types `text` as it stands (no key names).
  void Type(const std::string& text) { Tmux("send-keys -l " + Quoted(text)); }
  // Presses the keys tmux names so: "Enter", "Tab", "C-u".
  void Press(const std::string& keys) { Tmux("send-keys " + keys); }

  // The window's text, a line a row.
  std::string Screen() { return Tmux("capture-pane -p"); }

  // Waits until the window shows `text`; false after 10 s (a bound for a broken build only).
  bool WaitFor(const std::string& text) {
    return WaitUntil([&](const std::string& screen) { return screen.find(text) != kNotFound; });
  }
  // Waits until a row of the window reads `line`, blanks after it aside; false after 10 s.
  bool WaitForLine(const std::string& line) {
    return WaitUntil([&](const std::string& screen) {
      for (size_t start = 0; start < screen.size();) {
        size_t end = screen.find('\n', start);
        end = end == kNotFound ? screen.size() : end;
        std::string row = screen.substr(start, end - start);
        row.erase(row.find_last_not_of(' ') + 1);
        if (row == line) {
          return true;
        }
        start = end + 1;
      }
      return false;
    });
  }

 private:
  static constexpr size_t kNotFound = std::string::npos;

  template <typename Shown>
  bool WaitUntil(Shown shown) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      if (shown(Screen())) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
  }
  std::string Tmux(const std::string& args) {
    return OutputOf("tmux -L " + server_ + " -f /dev/null " + args + " 2>/dev/null");
  }

  static inline int sessions_ = 0;
  std::string server_;
};

}  // namespace docshow::testing
