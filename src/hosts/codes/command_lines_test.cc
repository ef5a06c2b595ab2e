// The commands a document can run on the host, as check and lint list them, and how a command is
// shown to the reader.
#include "hosts/codes/command_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "test_support/text_bytes.h"

namespace docshow::codes {
namespace {

using docshow::testing::Bytes;

// Each command in short: line:column text, "*" when drawing must start mid-line to run it, and
// why it is not run.
std::string Listed(std::string_view text) {
  std::string out;
  for (const CommandLine& command : FindCommandLines(Bytes(text))) {
    out += std::to_string(command.line + 1) + ":" + std::to_string(command.column + 1) + " " +
           PrintableCommand(
               {reinterpret_cast<const char*>(command.text.data()), command.text.size()}) +
           (command.mid_line_only ? " *" : "") + (command.too_long ? " !long" : "") + "; ";
  }
  return out;
}

TEST(FindCommandLinesTest, ListsEveryCommandThatDrawingFromAnyColumnReaches) {
  const struct {
    std::string text;
    std::string listed;
  } cases[] = {
      {"no commands\r\n~/X without a brace\r\n", ""},
      {"go ~/X{dir}\r\n~/X{}\r\n", "1:4 dir; 2:1 ; "},
      // The document jumps to its own label at column 11, so drawing starts at the second tilde.
      {"Welcome~/1\r\n0123456789~#1 a label\r\n123456789~~/X{touch RAN}\r\nend\r\n",
       "3:11 touch RAN *; "},
      // Inside the arguments of a title, a help text, a search and another command.
      {"~/H{~/X{rm a}}\r\n", "1:5 rm a *; "},
      {"~/F{~/X{rm b}\r\n", "1:5 rm b *; "},
      {"~/{~/X{rm c}}\r\n", "1:4 rm c *; "},
      {"~/X{echo ~/X{rm d}\r\n", "1:1 echo ~/X{rm d; 1:10 rm d *; "},
      // A label's name byte is the tilde; a colour code's digits end before it.
      {"~#~/X{id}\r\n~1F~/X{ls}\r\n", "1:3 id *; 2:4 ls; "},
      // What the viewer never runs, from the start or not.
      {std::string("~/X{git clean -fdx\0 --dry-run}\r\n", 32),
       "1:1 git clean -fdx\\x00 --dry-run; "},
      {"~/X{" + std::string(124, 'y') + "}\r\n~/X{" + std::string(123, 'z') + "}\r\n",
       "1:1 " + std::string(124, 'y') + " !long; 2:1 " + std::string(123, 'z') + "; "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Listed(c.text), c.listed) << c.text;
  }
}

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

}  // namespace
}  // namespace docshow::codes
