// docshow view on a terminal of its own (a pseudo-terminal), driven as a reader drives it: the
// question before a document's command, the answers, signals while a command runs, and a
// document that comes through a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support/temp_folder.h"

namespace docshow::hosts {
namespace {

namespace fs = std::filesystem;

// How long a step may take before the test counts docshow as hung; not a measure of speed.
constexpr auto kHangGuard = std::chrono::seconds(10);

// docshow run in `folder` with `args` on a new 80x25 pseudo-terminal.
class Terminal {
 public:
  // `max_open_files`: docshow's limit of file descriptors (ulimit -n), 0 for the test's own.
  Terminal(const fs::path& folder, const std::vector<std::string>& args,
           const std::string& locale = "C.UTF-8", rlim_t max_open_files = 0) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "no pseudo-terminal";
      return;
    }
    tcgetattr(slave_, &settings_before_);
    std::vector<std::string> argv_strings = {"docshow"};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_strings) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      dup2(slave_, STDIN_FILENO);
      dup2(slave_, STDOUT_FILENO);
      dup2(slave_, STDERR_FILENO);
      // Nothing of the test's own: docshow starts with the descriptors a shell gives it.
      close_range(3, ~0U, 0);
      if (chdir(folder.c_str()) != 0) {
        _exit(127);
      }
      if (max_open_files != 0) {
        const rlimit limit{max_open_files, max_open_files};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      setenv("TERM", "xterm", 1);
      setenv("LANG", locale.c_str(), 1);
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      execv(DOCSHOW_BINARY, argv.data());
      _exit(127);
    }
  }
  ~Terminal() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }

  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // Reads what docshow writes until `text` has appeared; false if it does not come.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (output_.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(100)) {
        if (std::chrono::steady_clock::now() > deadline) {
          return false;
        }
      }
    }
    return true;
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Waits for docshow to end, reading what it writes meanwhile; its wait status, or -1.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      ReadSome(50);
    }
    return -1;
  }

  // Whether the terminal has the settings it had before docshow started.
  bool SettingsRestored() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_lflag == settings_before_.c_lflag && now.c_iflag == settings_before_.c_iflag &&
           now.c_oflag == settings_before_.c_oflag;
  }

 private:
  bool ReadSome(int timeout_ms) {
    pollfd fds[] = {{master_, POLLIN, 0}};
    if (poll(fds, 1, timeout_ms) <= 0) {
      return false;
    }
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) {
      return false;
    }
    output_.append(buffer, static_cast<size_t>(count));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  termios settings_before_{};
  std::string output_;
};

class ViewTerminalTest : public ::testing::Test {
 protected:
  // Makes X.EXE of `text` in the test's folder.
  void MakeImage(const std::string& text) {
    std::ofstream(dir_ / "x.txt") << text;
    const std::string command =
        "cd '" + dir_.string() + "' && '" DOCSHOW_BINARY "' make x.txt -o X.EXE";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  docshow::testing::TempFolder folder_;
  const fs::path dir_ = folder_.path();
};

std::string Lines(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    text += "Line " + std::to_string(k) + "\n";
  }
  return text;
}

// Each policy with each answer: the reader is asked only without an option, only an explicit
// yes runs the command, and a refusal is told with its reason. The shell would be given only the
// bytes before a NUL: such a command is refused without a question, whatever the options say.
TEST_F(ViewTerminalTest, ADocumentsCommandRunsOnlyWithTheReadersYes) {
  // The command stands on the second page: the view goes to the top after it, where it is not.
  const std::string plain = Lines(30) + "~/X{echo made > made.txt}\n" + Lines(10);
  const std::string nul =
      Lines(30) + std::string("~/X{echo made > made.txt\0; echo more}\n", 38) + Lines(10);
  const std::string kNulRefusal =
      "(it holds a NUL byte, where a shell would end the command): echo made > "
      "made.txt\\x00; echo more";
  const std::string kNotYes = "(not answered yes): echo made > made.txt";
  const struct {
    const std::string& document;
    const char* option;   // nullptr: none
    const char* answer;   // nullptr: not asked
    std::string refusal;  // what the refusal says after "did not run the document's command "
  } cases[] = {
      {plain, nullptr, "yes\r", ""},
      {plain, nullptr, "no\r", kNotYes},
      {plain, nullptr, "\r", kNotYes},
      {plain, nullptr, "yess\r", kNotYes},
      {plain, "--no-commands", nullptr, "(--no-commands): echo made > made.txt"},
      {plain, "--allow-commands", nullptr, ""},
      {nul, nullptr, nullptr, kNulRefusal},
      {nul, "--allow-commands", nullptr, kNulRefusal},
      {nul, "--no-commands", nullptr, kNulRefusal},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(&c.document == &nul ? "NUL " : "") +
                             (c.option ? c.option : "") + (c.answer ? c.answer : "");
    const bool runs = c.refusal.empty();
    MakeImage(c.document);
    fs::remove(dir_ / "made.txt");
    std::vector<std::string> args = {"view", "X.EXE"};
    if (c.option != nullptr) {
      args.push_back(c.option);
    }
    Terminal terminal(dir_, args);
    ASSERT_TRUE(terminal.WaitFor("Line 22")) << name << terminal.output();
    terminal.Type("\x1b[6~");  // PgDn
    if (c.answer != nullptr) {
      ASSERT_TRUE(terminal.WaitFor("Run it?")) << name << terminal.output();
      EXPECT_NE(terminal.output().find("    echo made > made.txt\r"), std::string::npos);
      terminal.Type(c.answer);
    }
    if (!runs) {
      EXPECT_TRUE(terminal.WaitFor("docshow view: did not run the document's command " + c.refusal))
          << name << terminal.output();
    }
    ASSERT_TRUE(terminal.WaitFor("Press any key to continue.......")) << name << terminal.output();
    terminal.Type("x");
    // The prompt that follows docshow starts on a line of its own.
    ASSERT_TRUE(terminal.WaitFor("continue.......\r\n")) << name;
    terminal.Type("\x1b");
    const int status = terminal.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << ": " << status;
    EXPECT_EQ(terminal.output().find("Run it?") != std::string::npos, c.answer != nullptr) << name;
    EXPECT_EQ(fs::exists(dir_ / "made.txt"), runs) << name;
    EXPECT_TRUE(terminal.SettingsRestored()) << name;
  }
}

// A document that asks for "y, y, Enter" over a key wait right before its command: the keys that
// come after the wait's, at typing speed, are thrown away, and only an answer typed once the
// prompt shows counts.
TEST_F(ViewTerminalTest, KeysTypedAheadDoNotAnswerTheQuestion) {
  MakeImage("Press y, y and Enter~/W\n~/X{touch ran}\n");
  for (const int gap_ms : {20, 200}) {
    fs::remove(dir_ / "ran");
    Terminal terminal(dir_, {"view", "X.EXE"});
    ASSERT_TRUE(terminal.WaitFor("Press y, y and Enter")) << gap_ms << terminal.output();
    for (const char* key : {"y", "y", "\r"}) {
      terminal.Type(key);
      std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
    }
    ASSERT_TRUE(terminal.WaitFor("Run it?")) << gap_ms << terminal.output();
    terminal.Type("\r");
    EXPECT_TRUE(terminal.WaitFor("did not run the document's command (not answered yes)"))
        << gap_ms << terminal.output();
    ASSERT_TRUE(terminal.WaitFor("Press any key to continue.......")) << gap_ms;
    terminal.Type("x");
    terminal.Type("\x1b");  // at the key wait of the first page again
    const int status = terminal.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << gap_ms << ": " << status;
    EXPECT_FALSE(fs::exists(dir_ / "ran")) << gap_ms;
    EXPECT_TRUE(terminal.SettingsRestored()) << gap_ms;
  }
}

// The processes of process group `group` that are not yet zombies.
int LiveProcessesIn(pid_t group) {
  int live = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) {
      continue;
    }
    // pid (comm) state ppid pgrp ...: the name may hold spaces, so read from its ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    char state = 0;
    pid_t parent = 0;
    pid_t process_group = 0;
    rest >> state >> parent >> process_group;
    if (process_group == group && state != 'Z') {
      ++live;
    }
  }
  return live;
}

TEST_F(ViewTerminalTest, ASignalEndsTheCommandsWholeGroupAndDocshowAtOnce) {
  MakeImage("Hello\n~/X{echo $$ > group.txt; sleep 60 & sleep 60}\n");
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    fs::remove(dir_ / "group.txt");
    Terminal terminal(dir_, {"view", "X.EXE", "--allow-commands"});
    pid_t group = 0;
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (group == 0 && std::chrono::steady_clock::now() < deadline) {
      std::ifstream(dir_ / "group.txt") >> group;
      usleep(10'000);
    }
    ASSERT_NE(group, 0) << "the command did not start: " << terminal.output();
    while (LiveProcessesIn(group) < 3 && std::chrono::steady_clock::now() < deadline) {
      usleep(10'000);  // the shell and its two sleeps
    }
    ASSERT_EQ(kill(terminal.pid(), signal_number), 0);
    const int status = terminal.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << signal_number << ": " << status;
    // docshow killed them before it ended; a killed process is gone once the kernel runs it,
    // which on a loaded machine can take a moment, while the sleeps alone would last a minute.
    const auto killed_by = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (LiveProcessesIn(group) != 0 && std::chrono::steady_clock::now() < killed_by) {
      usleep(10'000);
    }
    EXPECT_EQ(LiveProcessesIn(group), 0) << signal_number;
    EXPECT_TRUE(terminal.SettingsRestored()) << signal_number;
  }
}

// A command's background job runs while docshow does and is ended when docshow leaves.
TEST_F(ViewTerminalTest, ACommandsBackgroundJobEndsWhenDocshowLeaves) {
  MakeImage("Hello\n~/X{sleep 600 & echo $! > job.pid}\n");
  Terminal terminal(dir_, {"view", "X.EXE", "--allow-commands"});
  ASSERT_TRUE(terminal.WaitFor("Press any key to continue.......")) << terminal.output();
  pid_t job = 0;
  std::ifstream(dir_ / "job.pid") >> job;
  ASSERT_GT(job, 0);
  EXPECT_EQ(kill(job, 0), 0);  // the shell has exited; its job runs on meanwhile
  terminal.Type("x");
  terminal.Type("\x1b");
  EXPECT_EQ(terminal.Wait(), 0);
  std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
  std::string line;
  EXPECT_TRUE(!std::getline(stat, line) || line.substr(line.rfind(')') + 2, 1) == "Z") << line;
}

// What a document writes with T never lands on the file being shown, a printer port that blocks
// or fails does not stop the viewer and is told on leaving, and a limit of the system is named as
// the cause of a failure. The steps of each case are a reader's; the test's guard, not docshow,
// tells a hang.
TEST_F(ViewTerminalTest, HostileSurroundingsAreRefusedToldOrNamed) {
  MakeImage("Hello\nalpha\n");
  // (The watched text's second version differs from the first in every character, so that the
  // terminal is sent the whole word.)
  const auto write_to = [](const std::string& name) {
    return [name](Terminal& terminal, const fs::path&) {
      ASSERT_TRUE(terminal.WaitFor("alpha")) << terminal.output();
      terminal.Type("t");
      ASSERT_TRUE(terminal.WaitFor("ENTER:")) << terminal.output();
      terminal.Type(name + "\r");
    };
  };
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::function<void(Terminal&, const fs::path&)> drive;  // up to the Esc that leaves
    int exit_code;
    const char* told;  // on the terminal, once docshow has left
    rlim_t max_open_files = 0;
    const char* text_after = nullptr;  // what doc.txt must hold then (nullptr: not looked at)
  } cases[] = {
      {"T onto the watched text after an editor saved it by rename",
       {"view", "--watch", "doc.txt"},
       [](Terminal& terminal, const fs::path& folder) {
         ASSERT_TRUE(terminal.WaitFor("alpha")) << terminal.output();
         std::ofstream(folder / "doc.new") << "Hello\nlater\n";
         fs::rename(folder / "doc.new", folder / "doc.txt");
         ASSERT_TRUE(terminal.WaitFor("later")) << terminal.output();
         terminal.Type("t");
         ASSERT_TRUE(terminal.WaitFor("ENTER:")) << terminal.output();
         terminal.Type("DOC.TXT\r");
       },
       0,
       "docshow view: did not write DOC.TXT: it is the document being shown",
       0,
       "Hello\nlater\n"},
      {"the watched text replaced by a FIFO",
       {"view", "--watch", "doc.txt"},
       [](Terminal& terminal, const fs::path& folder) {
         ASSERT_TRUE(terminal.WaitFor("alpha")) << terminal.output();
         fs::remove(folder / "doc.txt");
         ASSERT_EQ(mkfifo((folder / "doc.txt").c_str(), 0600), 0);
         ASSERT_TRUE(terminal.WaitFor("not a regular file")) << terminal.output();
       },
       0,
       "Esc quits"},
      {"T to a FIFO that nobody reads",
       {"view", "X.EXE", "--lpt1", "fifo"},
       write_to("LPT1"),
       0,
       "docshow view: what was written to LPT1 went nowhere: its target fifo is a FIFO that no "
       "process "
       "reads"},
      {"T to a print command that fails",
       {"view", "X.EXE", "--lpt2", "|false"},
       write_to("LPT2"),
       0,
       "went nowhere: the print command 'false' failed (exit status 1)"},
      {"too few file descriptors",
       {"view", "X.EXE"},
       [](Terminal&, const fs::path&) {},
       1,
       "docshow view: too many open files (ulimit -n is 5)",
       5},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "doc.txt");  // the case before may have left a FIFO there
    std::ofstream(dir_ / "doc.txt") << "Hello\nalpha\n";
    fs::remove(dir_ / "fifo");
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    Terminal terminal(dir_, c.args, "C.UTF-8", c.max_open_files);
    c.drive(terminal, dir_);
    if (c.exit_code == 0) {
      terminal.Type("\x1b");
    }
    const int status = terminal.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exit_code)
        << c.what << ": " << status << terminal.output();
    EXPECT_NE(terminal.output().find(c.told), std::string::npos) << c.what << terminal.output();
    EXPECT_TRUE(terminal.SettingsRestored()) << c.what;
    if (c.text_after != nullptr) {
      std::ifstream text(dir_ / "doc.txt", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}), c.text_after) << c.what;
    }
  }
}

// A pipe can be read only once: a text and an image that come through one (view <(...)) are
// shown whole, as from a file.
TEST_F(ViewTerminalTest, ShowsATextOrAnImageThatComesThroughAPipe) {
  MakeImage(Lines(40));
  std::ifstream image_file(dir_ / "X.EXE", std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(image_file)), {});
  for (const std::string& bytes : {Lines(40), image}) {
    const fs::path pipe = dir_ / "pipe";
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    Terminal terminal(dir_, {"view", "pipe"});  // forked before the writer's thread starts
    std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << bytes; });
    const bool shown = terminal.WaitFor("Line 22");
    writer.join();
    EXPECT_TRUE(shown) << terminal.output();
    EXPECT_NE(terminal.output().find("Line 0"), std::string::npos);
    terminal.Type("\x1b");
    EXPECT_EQ(terminal.Wait(), 0);
  }
}

// The characters are sent in the terminal's character set, which the locale names: the program
// converts them itself, also where it is linked statically.
TEST_F(ViewTerminalTest, SendsTheTextInTheLocalesCharacterSet) {
  MakeImage("caf\xC3\xA9 na\xC3\xAFve\n");
  const struct {
    const char* locale;
    std::string sent;
  } cases[] = {{"C.UTF-8", "caf\xC3\xA9 na\xC3\xAFve"}, {"C.ISO-8859-1", "caf\xE9 na\xEFve"}};
  for (const auto& c : cases) {
    if (std::setlocale(LC_CTYPE, c.locale) == nullptr) {
      ADD_FAILURE() << "the locale " << c.locale << " is not installed (scripts/setup installs it)";
      continue;
    }
    std::setlocale(LC_CTYPE, "C");
    Terminal terminal(dir_, {"view", "X.EXE"}, c.locale);
    EXPECT_TRUE(terminal.WaitFor(c.sent)) << c.locale << ": " << terminal.output();
    terminal.Type("\x1b");
    EXPECT_EQ(terminal.Wait(), 0) << c.locale;
  }
}

}  // namespace
}  // namespace docshow::hosts
