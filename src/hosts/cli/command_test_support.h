// For tests that run the docshow program as a user does: a fresh folder per test, files in it,
// and docshow run there with a command line. DOCSHOW_BINARY names the program.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace docshow::hosts::testing {

// What a run of docshow gave back.
struct Outcome {
  int exit_code;
  std::string out;
  std::string err;
};

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "docshow_command_XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Runs docshow in the test's folder with `args` (a shell word list), standard input empty,
  // with `environment` (NAME=value words, each followed by a space) added to docshow's.
  Outcome Docshow(const std::string& args, const std::string& environment = "") const {
    const std::string command = "cd '" + dir_.string() + "' && " + environment +
                                "'" DOCSHOW_BINARY "' " + args + " </dev/null >'" + Path(".out") +
                                "' 2>'" + Path(".err") + "'";
    const int status = std::system(command.c_str());
    Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
    std::filesystem::remove(Path(".out"));
    std::filesystem::remove(Path(".err"));
    return run;
  }

  std::filesystem::path dir_;
};

// How every message of docshow run with `args` begins: "docshow COMMAND: " once the first word
// names a command, else "docshow: ".
inline std::string MessageStart(const std::string& args) {
  const std::string first = args.substr(0, args.find(' '));
  for (const char* command :
       {"make", "check", "extract", "lint", "view", "play", "shot", "html", "completion"}) {
    if (first == command) {
      return "docshow " + first + ": ";
    }
  }
  return "docshow: ";
}

}  // namespace docshow::hosts::testing
