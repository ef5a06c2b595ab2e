// For tests that run the docshow program as a user does: a fresh folder per test, files in it,
// and docshow run there with a command line. DOCSHOW_BINARY names the program.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "test_support/temp_folder.h"

namespace docshow::testing {

// What a run of docshow gave back.
struct Outcome {
  int exit_code;
  std::string out;
  std::string err;
};

class CommandTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.Path(name); }
  void Write(const std::string& name, const std::string& bytes) const {
    folder_.Write(name, bytes);
  }
  std::string Read(const std::string& name) const { return folder_.Read(name); }
  std::set<std::string> Files() const { return folder_.Names(); }

  // Runs docshow in the test's folder with `args` (a shell word list), standard input empty,
  // with `environment` (NAME=value words, each followed by a space) added to docshow's.
  Outcome Docshow(const std::string& args, const std::string& environment = "") const {
    const std::string command = "cd '" + folder_.path().string() + "' && " + environment +
                                "'" DOCSHOW_BINARY "' " + args + " </dev/null >'" + Path(".out") +
                                "' 2>'" + Path(".err") + "'";
    const int status = std::system(command.c_str());
    Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
    std::filesystem::remove(Path(".out"));
    std::filesystem::remove(Path(".err"));
    return run;
  }

  TempFolder folder_;
};

// The commands of the docshow program (help aside).
inline constexpr std::array<const char*, 9> kCommands = {
    "make", "check", "extract", "lint", "view", "play", "shot", "html", "completion"};

// How every message of docshow run with `args` begins: "docshow COMMAND: " once the first word
// names a command, else "docshow: ".
inline std::string MessageStart(const std::string& args) {
  const std::string first = args.substr(0, args.find(' '));
  for (const char* command : kCommands) {
    if (first == command) {
      return "docshow " + first + ": ";
    }
  }
  return "docshow: ";
}

}  // namespace docshow::testing
