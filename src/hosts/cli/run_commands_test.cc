// The play and view commands, run as the docshow program is run: their options, their output
// and their errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "image/format.h"
#include "image/layout.h"
#include "test_support/command_test.h"
#include "test_support/temp_folder.h"
#include "test_support/text_bytes.h"
#include "test_support/tmux_session.h"

namespace docshow::hosts {
namespace {

using testing::Outcome;

class RunCommandsTest : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Write("t.txt", "Hello\nworld\n");
    ASSERT_EQ(Docshow("make t.txt -o T.EXE --title Greeting").exit_code, 0);
  }
};

// The lines of `text`, each without its LF.
using docshow::testing::Lines;

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    text += piece;
  }
  return text;
}

TEST_F(RunCommandsTest, PlayPrintsASnapshotPerDumpAndOneAtTheEnd) {
  const Outcome run = Docshow("play T.EXE --keys 'dump Esc'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 52u);  // two snapshots of a header line and 25 rows
  EXPECT_EQ(lines[0], "cursor 24,79 waiting");
  EXPECT_EQ(lines[1], Repeat(" ", 36) + "Greeting" + Repeat(" ", 36));
  EXPECT_EQ(lines[2], "Hello" + Repeat(" ", 75));
  EXPECT_NE(lines[25].find("Row=0001,Col=001"), std::string::npos) << lines[25];
  EXPECT_EQ(lines[26], "cursor 23,0 ended exit 0");
  EXPECT_EQ(lines[51], Repeat(" ", 80));  // row 24 after Esc
}

TEST_F(RunCommandsTest, PlayPrintsAttributesAfterTheRows) {
  const Outcome run = Docshow("play T.EXE --attrs");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 51u);  // the header, 25 rows, 25 rows of attributes
  EXPECT_EQ(lines[26], Repeat("70", 80));
  EXPECT_EQ(lines[27], Repeat("1F", 80));
  EXPECT_EQ(lines[50], Repeat("70", 80));
}

TEST_F(RunCommandsTest, PlayPrintsOneJsonObjectPerLine) {
  const Outcome run = Docshow("play T.EXE --keys 'dump Esc' --json");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("{\"rows\":[\"" + Repeat(" ", 36) + "Greeting", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("\"attrs\":[\"" + Repeat("70", 80) + "\",\"" + Repeat("1F", 80)),
            std::string::npos);
  EXPECT_NE(lines[0].find("\"cursor\":[24,79],\"state\":\"waiting\",\"exit\":null"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("\"cursor\":[23,0],\"state\":\"ended\",\"exit\":0"), std::string::npos)
      << lines[1];
}

TEST_F(RunCommandsTest, PlayTakesTheScriptFromAFileAndTheModeFromItsOption) {
  Write("keys.txt", "PgDn\n  Esc\n");
  EXPECT_EQ(Docshow("play T.EXE --keys-file keys.txt").out,
            Docshow("play T.EXE --keys 'PgDn Esc'").out);
  const Outcome refused = Docshow("play T.EXE --mode 1");
  ASSERT_EQ(refused.exit_code, 0) << refused.err;
  EXPECT_EQ(Lines(refused.out)[0], "cursor 1,0 ended exit 0");
  EXPECT_EQ(Lines(refused.out)[1], "Wrong video mode, cannot display text" + Repeat(" ", 43));
}

TEST_F(RunCommandsTest, HelpDescribesEveryOption) {
  const struct {
    const char* args;
    std::vector<std::string> mentions;
  } cases[] = {
      {"--help", {"view", "play"}},
      {"play --help",
       {"IMAGE", "--keys", "--keys-file", "--mode", "--attrs", "--json", "--no-commands",
        "--allow-commands", "--lpt1", "--lpt2", "wait:N", "dump"}},
      {"view --help",
       {"IMAGE|TEXT", "--watch", "--mono", "--no-commands", "--allow-commands", "--lpt1", "--lpt2",
        "--title", "--tab-width", "PgDn", "Ctrl-L", "Ctrl-Z", "In a prompt", "Backspace",
        "DOCSHOW_LPT1"}},
      // Flags show as they are typed, and the JSON fields as the output has them.
      {"lint --help",
       {"-W no-NAME|error=NAME|error", "--no-caret ", "--format text|json", "hint",
        "--max-errors N"}},
      {"make --help", {"--no-caret ", "hint", "--max-errors N"}},
      {"help", {"Usage: docshow [OPTIONS]", "view", "help"}},
      {"help view", {"Usage: docshow view [OPTIONS] FILE", "IMAGE|TEXT", "Ctrl-L"}},
  };
  for (const auto& c : cases) {
    const Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, 0) << c.args;
    for (const std::string& word : c.mentions) {
      EXPECT_NE(run.out.find(word), std::string::npos) << c.args << " does not mention " << word;
    }
  }
  // Not a terminal: help is wrapped to COLUMNS, and to 80 columns without it.
  for (const char* columns : {"", "COLUMNS=60 "}) {
    const std::string args = std::string("make --help");
    const Outcome run = Docshow(args, columns);
    const size_t width = *columns != 0 ? 60 : 80;
    for (const std::string& line : Lines(run.out)) {
      EXPECT_LE(line.size(), width) << columns << args << ": " << line;
    }
  }
}

TEST_F(RunCommandsTest, EachHelpSheetFitsOneTerminalScreen) {
  // 80x24 with the shell's prompt below it.
  for (const char* topic : {"codes", "keys"}) {
    const Outcome run = Docshow(std::string("help ") + topic);
    EXPECT_EQ(run.exit_code, 0) << topic;
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_LE(lines.size(), 23U) << topic << ":\n" << run.out;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 80U) << topic << ": " << line;
    }
  }
}

// The manual page is the one reference: every command and every option that --help lists is
// described there too.
TEST_F(RunCommandsTest, TheManualPageDescribesEveryCommandAndOptionOfTheHelp) {
  std::ifstream file(DOCSHOW_MANUAL);
  const std::string manual{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(manual.empty()) << DOCSHOW_MANUAL;
  for (const char* command : testing::kCommands) {
    EXPECT_NE(manual.find(std::string(".B ") + command + "\n"), std::string::npos)
        << command << " has no entry";
    const Outcome help = Docshow(std::string(command) + " --help");
    for (const std::string& line : Lines(help.out)) {
      // An option's row: "  --title TITLE ..." or "  -o,--output PAGE.html ...".
      const size_t dashes = line.find("--");
      if (!line.starts_with("  -") || dashes == std::string::npos || dashes > 5) {
        continue;
      }
      const size_t end =
          line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-", dashes + 2);
      const std::string name = line.substr(dashes + 2, end - dashes - 2);
      if (name == "help") {
        continue;
      }
      // troff writes a dash of an option as \-.
      std::string written = "\\-\\-";
      for (const char c : name) {
        written += c == '-' ? std::string("\\-") : std::string(1, c);
      }
      EXPECT_NE(manual.find(written), std::string::npos)
          << command << " --" << name << " is not in the manual page";
    }
  }
}

TEST_F(RunCommandsTest, ErrorsAreOneLineAndNonZero) {
  Write("keys.txt", "Down\n");
  Write("broken.exe", "MZ but nothing else");
  Write("euro.txt", "5 \xE2\x82\xAC\n");
  // A wrong command line exits with 2, any other failure with 1.
  const struct {
    const char* args;
    int exit_code;
    const char* says;
  } cases[] = {
      {"play missing.exe", 1, "cannot read missing.exe: No such file or directory"},
      {"play broken.exe", 1, "broken.exe: truncated"},
      {"play", 2, "FILE is missing (see docshow play --help)"},
      {"play T.EXE extra", 2, "one argument too many: 'extra'"},
      {"play T.EXE --keys", 2, "--keys needs a value (SCRIPT)"},
      {"play T.EXE --bogus", 2, "unknown option '--bogus' (see docshow play --help)"},
      {"bogus T.EXE", 2, "unknown command 'bogus'"},
      {"plya T.EXE", 2, "unknown command 'plya' (did you mean 'play'?) (see docshow --help)"},
      {"view T.EXE --wach", 2, "unknown option '--wach' (did you mean '--watch'?)"},
      // make's options mean nothing for an image that was made already.
      {"play T.EXE --title X", 2, "--title is for a text, and T.EXE is a document image"},
      {"view T.EXE --keep-tabs", 2, "--keep-tabs is for a text, and T.EXE is a document image"},
      {"shot T.EXE -o p.png --tab-width 4", 2, "--tab-width is for a text"},
      {"html T.EXE -o p.html --from text", 2, "--from is for a text"},
      {"lint T.EXE --title X", 2, "--title is for a text, and T.EXE is a document image"},
      {"", 2, "no command given (see docshow --help)"},
      {"play T.EXE --keys Down --keys-file keys.txt", 2,
       "--keys and --keys-file cannot be given together"},
      {"play T.EXE --keys-file missing.txt", 1, "cannot read missing.txt"},
      {"play T.EXE --keys 'Down Sideways'", 1, "line 1, column 6: unknown key \"Sideways\""},
      {"play T.EXE --mode 256", 2, "--mode: '256' is not a number from 0 to 255"},
      // Every number a command takes is checked in its own words, with what it takes.
      {"play T.EXE --mode -1", 2, "--mode: '-1' is not a number from 0 to 255"},
      {"play T.EXE --timeout -1", 2,
       "--timeout: '-1' is not a number of 0 or more (see docshow play --help)"},
      {"play T.EXE --timeout soon", 2, "--timeout: 'soon' is not a number of 0 or more"},
      {"play T.EXE --timeout 99999999999", 2,
       "--timeout: '99999999999' is more than 2147483647, the most it takes (see docshow play "
       "--help)"},
      {"shot T.EXE --max-pictures 0 -o x.png", 2,
       "--max-pictures: '0' is not a number of 1 or more (see docshow shot --help)"},
      {"shot T.EXE -o x.png --timeout 1.5", 2, "--timeout: '1.5' is not a number of 0 or more"},
      {"lint t.txt --max-errors -1", 2,
       "--max-errors: '-1' is not a number of 0 or more (see docshow lint --help)"},
      {"make t.txt -o X.EXE --max-errors x", 2,
       "--max-errors: 'x' is not a number of 0 or more (see docshow make --help)"},
      {"html t.txt -o x.html --width 20", 2,
       "--width: '20' is not a number from 40 to 255 (see docshow html --help)"},
      {"view t.txt --tab-width 81", 2,
       "--tab-width: '81' is not a number from 1 to 80 (see docshow view --help)"},
      {"view missing.exe", 1, "cannot read missing.exe: No such file or directory"},
      {"view broken.exe", 1, "broken.exe: truncated"},
      {"view euro.txt", 1, "euro.txt: line 1, column 3: U+20AC"},  // a text is made first
      {"view t.txt", 1, "must be a terminal"},
      {"view T.EXE --bogus", 2, "unknown option '--bogus'"},
      {"view --bogus", 2, "unknown option '--bogus'"},
      {"help bogus", 2, "unknown command 'bogus'"},
      {"view T.EXE", 1, "must be a terminal"},  // the tests run without one
      {"view T.EXE --allow-commands --no-commands", 2,
       "--allow-commands and --no-commands cannot be given together"},
  };
  const std::set<std::string> files_before = Files();
  for (const auto& c : cases) {
    const Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
    EXPECT_EQ(run.err.find("/src/"), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(run.err.rfind(testing::MessageStart(c.args), 0), 0u) << c.args << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.args << ": not one line: " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.args;
    EXPECT_EQ(Files(), files_before) << c.args << " left a file behind";
  }
}

TEST_F(RunCommandsTest, EveryCommandThatShowsADocumentTakesATextAsMakeWouldMakeIt) {
  ASSERT_EQ(Docshow("make t.txt -o EURO.EXE --title 'Price EUR'").exit_code, 0);
  const struct {
    const char* command;  // IMAGE stands for the file
    const char* output;   // the file it writes; empty: standard output
  } cases[] = {
      {"play IMAGE --keys 'dump Down'", ""},
      {"shot IMAGE --keys Down -o OUT", "OUT"},
      {"html IMAGE -o OUT", "OUT"},
  };
  for (const auto& c : cases) {
    const auto run = [&](const std::string& file) {
      std::string args = c.command;
      args.replace(args.find("IMAGE"), 5, file);
      const Outcome outcome = Docshow(args);
      return std::make_pair(outcome.exit_code, *c.output ? Read(c.output) : outcome.out);
    };
    const auto of_image = run("T.EXE");
    if (of_image.first != 0 && std::string_view(c.command).starts_with("html")) {
      continue;  // a docshow built without the web viewer
    }
    EXPECT_EQ(of_image.first, 0) << c.command;
    EXPECT_EQ(run("t.txt --title Greeting"), of_image) << c.command;
    EXPECT_NE(run("t.txt --title Other"), of_image) << c.command;
    // --translit stands in for the title's characters as for the text's, before or after it.
    const auto of_euro = run("EURO.EXE");
    EXPECT_EQ(of_euro.first, 0) << c.command;
    EXPECT_EQ(run("t.txt --title 'Price \u20AC' --translit"), of_euro) << c.command;
    EXPECT_EQ(run("t.txt --translit --title 'Price \u20AC'"), of_euro) << c.command;
    EXPECT_EQ(run("t.txt --title 'Price \u20AC'").first, 2) << c.command;
  }
  // lint and view read the title as the others do (view stops later: the tests have no
  // terminal).
  const struct {
    const char* args;
    int exit_code;
  } title_cases[] = {
      {"lint t.txt --title 'Price \u20AC' --translit", 0},
      {"lint t.txt --title 'Price \u20AC'", 2},
      {"view t.txt --title 'Price \u20AC' --translit", 1},
      {"view t.txt --title 'Price \u20AC'", 2},
  };
  for (const auto& c : title_cases) {
    const Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << ": " << run.err;
    EXPECT_EQ(run.err.find("--translit writes it as 'EUR'") != std::string::npos, c.exit_code == 2)
        << c.args << ": " << run.err;
  }
}

TEST_F(RunCommandsTest, BashCompletesCommandsOptionsAndValuesFromTheOptionTables) {
  const Outcome script = Docshow("completion bash");
  ASSERT_EQ(script.exit_code, 0) << script.err;
  Write("completion.bash", script.out);
  Write("sample.txt", "");
  const struct {
    const char* line;  // the words typed so far; the last one is completed
    const char* offered;
  } cases[] = {
      {"docshow ma", "make"},
      {"docshow he", "help"},
      {"docshow help co", "completion codes"},
      {"docshow make --ti", "--title"},
      {"docshow view --wa", "--watch"},
      {"docshow make t.txt --from m", "markdown"},
      {"docshow make t.txt --theme l", "light"},
      {"docshow completion f", "fish"},
      {"docshow lint t.txt --format j", "json"},
      {"docshow lint t.txt --no-c", "--no-caret"},
      {"docshow make t.txt --no-c", "--no-caret"},
      {"docshow view sam", "sample.txt"},
      {"docshow make t.txt -o sam", "sample.txt"},
      {"docshow make t.txt --title sam", ""},  // a title is no file
  };
  for (const auto& c : cases) {
    const std::string command = "cd '" + folder_.path().string() +
                                "' && bash -c 'source ./completion.bash; COMP_WORDS=(" + c.line +
                                "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _docshow; echo "
                                "\"${COMPREPLY[*]}\"' > completed.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.line;
    EXPECT_EQ(Read("completed.txt"), std::string(c.offered) + "\n") << c.line;
  }
  for (const char* shell : {"zsh", "fish"}) {
    const Outcome other = Docshow(std::string("completion ") + shell);
    EXPECT_EQ(other.exit_code, 0) << shell;
    EXPECT_NE(other.out.find("tab-width"), std::string::npos) << shell;
    EXPECT_NE(other.out.find("markdown"), std::string::npos) << shell;
    EXPECT_NE(other.out.find("no-caret"), std::string::npos) << shell;
    EXPECT_EQ(other.out.find("{false}"), std::string::npos) << shell;
  }
  EXPECT_EQ(Docshow("completion tcsh").exit_code, 2);
}

// zsh and fish load the scripts as cmake --install puts them, and Tab at a prompt in a terminal
// completes the word.
TEST_F(RunCommandsTest, ZshAndFishCompleteAtAPromptWithTheInstalledScripts) {
  if (!testing::Installed("tmux")) {
    GTEST_SKIP() << "needs tmux (scripts/setup installs it)";
  }
  Write("_docshow", Docshow("completion zsh").out);
  Write("docshow.fish", Docshow("completion fish").out);
  Write(".zshrc", "PS1='> '\nfpath=('" + folder_.path().string() +
                      "' $fpath)\nautoload -U compinit\ncompinit -u\n");
  Write("sample.txt", "");
  const std::string program_folder = std::filesystem::path(DOCSHOW_BINARY).parent_path();
  const struct {
    const char* shell;
    std::string command;  // the shell, its prompt "> ", docshow's completion loaded
  } shells[] = {
      {"zsh", "PATH='" + program_folder + "':$PATH ZDOTDIR=. zsh --no-globalrcs"},
      {"fish", "PATH='" + program_folder +
                   "':$PATH fish --no-config -C 'source docshow.fish; function fish_prompt; "
                   "echo \"> \"; end'"},
  };
  const struct {
    const char* typed;
    const char* completed;
  } cases[] = {
      {"docshow ma", "docshow make"},
      {"docshow make --ti", "docshow make --title"},
      {"docshow make t.txt --from m", "docshow make t.txt --from markdown"},
      {"docshow view sam", "docshow view sample.txt"},
      {"docshow completion f", "docshow completion fish"},
  };
  for (const auto& shell : shells) {
    if (!testing::Installed(shell.shell)) {
      ADD_FAILURE() << "needs " << shell.shell << " (scripts/setup installs it)";
      continue;
    }
    testing::TmuxSession terminal(folder_.path(), shell.command);
    ASSERT_TRUE(terminal.WaitForLine(">")) << shell.shell << "\n" << terminal.Screen();
    for (const auto& c : cases) {
      terminal.Type(c.typed);
      terminal.Press("Tab");
      EXPECT_TRUE(terminal.WaitForLine(std::string("> ") + c.completed))
          << shell.shell << ": " << c.typed << "\n"
          << terminal.Screen();
      terminal.Press("C-u");
      ASSERT_TRUE(terminal.WaitForLine(">")) << shell.shell << "\n" << terminal.Screen();
    }
  }
}

TEST_F(RunCommandsTest, HelpShowsTheCodesAndKeysOfTheManualPageOnOneScreen) {
  const struct {
    const char* topic;
    std::vector<std::string> rows;
  } cases[] = {
      {"codes",
       {"  ~1E             colour: background 1, foreground E", "  ~/F{help}       change the help",
        "  ~/X{command}    run a DOS command", "A background of 8-F"}},
      {"keys",
       {"  PgUp, PgDn      one screen", "  F1-F10          the next label 1-9, 0",
        "  Left, Right     move; Right past the end adds a space"}},
  };
  for (const auto& c : cases) {
    const Outcome run = Docshow(std::string("help ") + c.topic);
    EXPECT_EQ(run.exit_code, 0) << c.topic;
    for (const std::string& row : c.rows) {
      EXPECT_NE(run.out.find(row), std::string::npos) << c.topic << ": " << row << "\n" << run.out;
    }
    const std::vector<std::string> lines = Lines(run.out);
    EXPECT_LE(lines.size(), 27u) << c.topic;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 80u) << c.topic << ": " << line;
    }
  }
  // help takes one topic: a word after it is refused, not left unread.
  const struct {
    const char* args;
    const char* err;
  } extras[] = {
      {"help make codes",
       "docshow help: one argument too many: 'codes' (see docshow help --help)\n"},
      {"help codes keys",
       "docshow help: one argument too many: 'keys' (see docshow help --help)\n"},
      {"help lint a b", "docshow help: arguments too many: 'a' 'b' (see docshow help --help)\n"},
  };
  for (const auto& c : extras) {
    const Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.args;
    EXPECT_EQ(run.err, c.err) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
  // A --help after the command asks for the same help.
  EXPECT_EQ(Docshow("help make --help").out, Docshow("make --help").out);
}

// Another tool's viewer code (here one byte of it altered) never runs: play shows the text as it
// shows docshow's own images and says so in one line, while check refuses the image.
TEST_F(RunCommandsTest, AnImageWithAnotherViewerCodeIsShownButNotPassedByCheck) {
  std::string image = Read("T.EXE");
  const uint32_t altered = image::kCodeRegions[0].start + 10;
  image[altered - image::kFileToSegment] ^= 0x5A;
  Write("OTHER.EXE", image);
  const Outcome own = Docshow("play T.EXE --keys 'dump Esc'");
  const Outcome other = Docshow("play OTHER.EXE --keys 'dump Esc'");
  ASSERT_EQ(other.exit_code, 0) << other.err;
  EXPECT_EQ(other.out, own.out);
  EXPECT_EQ(own.err, "");
  EXPECT_EQ(other.err,
            "docshow play: OTHER.EXE: the viewer code is not docshow's (it differs at byte " +
                image::Hex(altered - image::kFileToSegment) +
                " of the file); showing its text with docshow's "
                "viewer\n");
  const Outcome check = Docshow("check OTHER.EXE");
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_NE(check.err.find("OTHER.EXE: the fixed part differs from this docshow's in"),
            std::string::npos)
      << check.err;
  EXPECT_NE(check.err.find("byte " + image::Hex(altered - image::kFileToSegment) + " of the file"),
            std::string::npos)
      << check.err;
  EXPECT_EQ(Docshow("check T.EXE").exit_code, 0);
}

// play asks no one: a command runs only with --allow-commands, and a refusal is told on standard
// error with the command line's reason. The shell would end a command at a NUL byte and run less
// than the document shows: such a command is refused whatever the options.
TEST_F(RunCommandsTest, PlayRunsADocumentsCommandOnlyWhenAllowed) {
  Write("x.txt", "Hello\n~/X{echo made > made.txt}\n");
  Write("nul.txt", std::string("Hello\n~/X{echo made > made.txt\0; echo more}\n", 44));
  ASSERT_EQ(Docshow("make x.txt -o X.EXE").exit_code, 0);
  ASSERT_EQ(Docshow("make nul.txt -o NUL.EXE").exit_code, 0);
  const std::string kRefused = "docshow play: did not run the document's command ";
  const std::string kNulRefused =
      kRefused +
      "(it holds a NUL byte, where a shell would end the command): echo made > "
      "made.txt\\x00; echo more\n";
  const struct {
    const char* image;
    const char* options;
    std::string err;  // empty: the command runs
  } cases[] = {
      {"X.EXE", "", kRefused + "(no --allow-commands): echo made > made.txt\n"},
      {"X.EXE", "--no-commands", kRefused + "(--no-commands): echo made > made.txt\n"},
      {"X.EXE", "--allow-commands", ""},
      {"NUL.EXE", "", kNulRefused},
      {"NUL.EXE", "--allow-commands", kNulRefused},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.image) + " " + c.options;
    std::filesystem::remove(Path("made.txt"));
    const Outcome run = Docshow(std::string("play ") + c.image + " --keys 'dump Esc' " + c.options);
    ASSERT_EQ(run.exit_code, 0) << name << ": " << run.err;
    EXPECT_EQ(std::filesystem::exists(Path("made.txt")), c.err.empty()) << name;
    // Refused, it goes as when no interpreter can be loaded: the message and a key.
    EXPECT_NE(run.out.find("Press any key to continue......."), std::string::npos) << name;
    EXPECT_EQ(run.err, c.err) << name;
  }
}

// A background job holds the command's output open: play goes on once the shell has exited, and
// ends the job when it ends itself. (timeout ends a play that would wait for the job.)
TEST_F(RunCommandsTest, PlayDoesNotWaitForACommandsBackgroundJob) {
  Write("x.txt", "Hello\n~/X{sleep 600 & echo $! > job.pid; echo started}\n");
  ASSERT_EQ(Docshow("make x.txt -o X.EXE").exit_code, 0);
  const Outcome run = Docshow("play X.EXE --keys 'dump Enter Esc' --allow-commands", "timeout 20 ");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("started"), std::string::npos) << run.out;
  const pid_t job = std::stoi(Read("job.pid"));
  std::ifstream stat("/proc/" + std::to_string(job) + "/stat");
  std::string line;
  // Gone, or a zombie until its new parent reaps it.
  EXPECT_TRUE(!std::getline(stat, line) || line.substr(line.rfind(')') + 2, 1) == "Z") << line;
}

TEST_F(RunCommandsTest, TWritesNothingOutsideTheFolderNorOverTheImage) {
  namespace fs = std::filesystem;
  const docshow::testing::TempFolder outside_folder;
  const fs::path& outside = outside_folder.path();
  std::ofstream(outside / "victim.txt") << "keep";
  fs::create_directory_symlink(outside, Path("OUT"));
  fs::create_symlink(outside / "victim.txt", Path("VICTIM.TXT"));
  fs::create_symlink(outside / "new.txt", Path("DANGLING.TXT"));
  const std::string image = Read("T.EXE");
  // The field keeps its name from one T to the next: Esc at the prompt empties it.
  std::string keys;
  for (const char* dos_name :
       {"OUT\\\\NEW.TXT", "VICTIM.TXT", "DANGLING.TXT", "T.EXE", "t.exe.", " T.EXE ", "KEPT.TXT"}) {
    keys += std::string("T \"") + dos_name + "\" Enter T Esc ";
  }
  const Outcome run = Docshow("play T.EXE --keys '" + keys + "Esc'");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::ifstream victim(outside / "victim.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1) << "nothing new outside";
  EXPECT_EQ(Read("T.EXE"), image) << "the image being shown is intact";
  EXPECT_EQ(Read("KEPT.TXT"), "Hello\r\nworld\r\n") << "T still writes inside the folder";
}

TEST_F(RunCommandsTest, PlayWithTheLongestWaitEndsAtOnce) {
  // The viewer waits for a key without reading the clock: the clock jumps to the wait's end.
  const Outcome run = Docshow("play T.EXE --keys 'wait:4294967295 dump wait:4294967295 Esc'");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Lines(run.out).back(), Repeat(" ", 80));
  EXPECT_EQ(Lines(run.out)[26], "cursor 23,0 ended exit 0");
}

}  // namespace
}  // namespace docshow::hosts
