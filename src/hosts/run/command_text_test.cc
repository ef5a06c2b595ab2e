// How a document's command is shown to the reader, and which answers run it.
#include "hosts/run/command_text.h"

#include <gtest/gtest.h>

namespace docshow::hosts {
namespace {

TEST(PrintableCommand, ShowsEveryByteSoThatTheTerminalObeysNone) {
  const struct {
    std::string command;
    std::string shown;
  } cases[] = {
      {"echo hello > out.txt", "echo hello > out.txt"},
      {"dir c:\\docs", "dir c:\\docs"},  // nothing escaped: a backslash is itself
      {"", ""},
      // An escape sequence that would clear the line and show a harmless command instead.
      {"rm -rf ~\x1b[2K\rls", "rm -rf ~\\x1B[2K\\x0Dls"},
      {"a\\b\x07", "a\\\\b\\x07"},  // once anything is escaped, a backslash is doubled
      {"type \x82t\xE9", "type \\x82t\\xE9"},
      {std::string("x\0y", 3), "x\\x00y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrintableCommand(c.command), c.shown) << c.shown;
  }
}

TEST(IsExplicitYes, OnlyYesRunsTheCommand) {
  const struct {
    const char* answer;
    bool yes;
  } cases[] = {
      {"y", true},     {"yes", true},         {"YES", true},   {" Yes\t", true},
      {"", false},     {"n", false},          {"no", false},   {"ye", false},
      {"yes!", false}, {"yes please", false}, {"\x1b", false}, {"yy", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExplicitYes(c.answer), c.yes) << '"' << c.answer << '"';
  }
}

}  // namespace
}  // namespace docshow::hosts
