#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/lint/document.h"
#include "hosts/lint/load_document.h"
#include "image/segment.h"
#include "test_support/command_test.h"
#include "testing/viewer_kit.h"

namespace docshow::lint {
namespace {

using testing::CommandTest;
using testing::Outcome;

class LintCommandTest : public CommandTest {};

TEST_F(LintCommandTest, EachMistakeGivesItsLine) {
  const std::string x90(90, 'x');
  const std::string x70(70, 'x');
  const std::string x130(130, 'x');
  const struct {
    std::string text;
    std::string expected;  // the output, every line; exit 1 unless it holds only notes
  } cases[] = {
      {"Say ~1x.\n",
       "doc.txt:1:5: warning: '~1x' is no colour code (a colour takes two hex digits): the tilde "
       "is dropped and '1x' shows as text [-Wcolour-code]\n"
       "doc.txt:1:5: note: write '~~' for a tilde\n"},
      {"about ~ 5\n",
       "doc.txt:1:7: warning: '~ ' starts no code: the tilde shows as itself [-Wstray-tilde]\n"
       "doc.txt:1:7: note: write '~~' for a tilde\n"},
      {"ok\nthe end~\n",
       "doc.txt:2:8: warning: a tilde at the end of a line starts no code: it shows as itself "
       "[-Wstray-tilde]\n"
       "doc.txt:2:8: note: write '~~' for a tilde\n"},
      // Columns count the author's characters: a tab and a UTF-8 character are one each.
      {"\t\xC3\xBC ~G\n",
       "doc.txt:1:4: warning: '~G' starts no code: the tilde shows as itself [-Wstray-tilde]\n"
       "doc.txt:1:4: note: write '~~' for a tilde\n"},
      {"go ~/s\n",
       "doc.txt:1:4: warning: '~/s' names no command: the viewer drops the 's' "
       "[-Wunknown-command]\n"
       "doc.txt:1:4: note: commands are capitals: write '~/S'\n"},
      {"~/H{Title\n",
       "doc.txt:1:1: warning: '~/H' has no '}' on its line: its title runs to the end of the "
       "line [-Wunclosed-argument]\n"},
      {"~/H{" + x90 + "}\n",
       "doc.txt:1:1: warning: the title of '~/H' is 90 characters, the viewer takes 81: the rest "
       "is dropped (and the 81st is never shown) [-Wlong-argument]\n"},
      {"~/F{" + x70 + "}\n",
       "doc.txt:1:1: warning: the help text of '~/F' is 70 characters, the viewer takes 63: the "
       "rest is dropped [-Wlong-argument]\n"},
      // The text stands on the next line too, so that the search leaves its own line behind.
      {"~/{" + x70 + "}\n" + x70 + "\n",
       "doc.txt:1:1: warning: the search text of '~/{' is 70 characters, the viewer takes 63: the "
       "search looks for the first ones only [-Wlong-argument]\n"},
      {"~/X{" + x130 + "}\n",
       "doc.txt:1:1: warning: the command of '~/X' is 130 characters, the viewer takes 123: a "
       "longer command is not run at all [-Wlong-argument]\n"},
      {"see ~/3\n",
       "doc.txt:1:5: warning: '~/3' jumps to label 3, but no '~#3' stands in the document: the "
       "jump finds nothing [-Wmissing-label]\n"
       // Not found, the jump redraws the screen, which asks again.
       "doc.txt:1:5: warning: restarts without end: the view keeps coming back to where it was, "
       "and the viewer cuts the chain (from the first screen; the command on line 1) "
       "[-Wendless-restart]\n"},
      {"~#1Press F1 or F10.\n",
       "doc.txt:1:16: warning: F10 is named here, but no '~#0' stands in the document: the key "
       "finds nothing [-Wmissing-label]\n"},
      {"~/F{F2=More}\n",
       "doc.txt:1:5: warning: F2 is named here, but no '~#2' stands in the document: the key "
       "finds nothing [-Wmissing-label]\n"},
      {"a ~#4\nb ~#4\n",
       "doc.txt:2:3: note: label 4 again (F4 goes to 1:3 first): F4 reaches this one only when "
       "pressed again [-Wrepeated-label]\n"},
      // From the first screen a label at the very start is found last.
      {"~#4a\n~#4b\n",
       "doc.txt:1:1: note: label 4 again (F4 goes to 2:1 first): F4 reaches this one only when "
       "pressed again [-Wrepeated-label]\n"},
      {"shown ~/Ohidden\n",
       "doc.txt:1:7: warning: '~/O' hides the text that follows and no '~/N' comes after it: the "
       "rest of the document is hidden (until the reader presses a key) [-Whidden-to-end]\n"},
      {"~/P locked\n",
       "doc.txt:1:1: warning: '~/P' locks the keyboard to F1-F10 and Esc and no '~/R' comes after "
       "it: the keyboard stays locked for the rest of the document [-Wlocked-to-end]\n"},
      {"bye ~/Q\n",
       "doc.txt:1:5: warning: '~/Q' is on the first page: the document ends as soon as it is "
       "shown [-Wquit-first-page]\n"},
      {"~/X{dir /w}\n",
       "doc.txt:1:1: warning: '~/X' runs the command 'dir /w' on the reader's machine when its "
       "line is shown [-Wcommand]\n"},
      // Read from the line's start these are text; drawn from the second tilde (the document
      // jumps to its own label at column 11) or from inside a title, they run.
      // (The command sends the view to the top, whose jump brings it back: a chain the viewer
      // cuts.)
      {"Welcome~/1\n0123456789~#1 a label\n123456789~~/X{touch RAN}\nend\n",
       "doc.txt:1:8: warning: restarts without end: the view keeps coming back to where it was, "
       "and the viewer cuts the chain (after F1; the command on line 1) [-Wendless-restart]\n"
       "doc.txt:3:11: warning: '~/X' runs the command 'touch RAN' on the reader's machine when "
       "drawing of its line starts mid-line (after a sideways move or a label jump); read from "
       "the line's start it is no command [-Wcommand]\n"},
      {"a ~/H{~/X{rm -rf ~}}\n",
       "doc.txt:1:7: warning: '~/X' runs the command 'rm -rf ~' on the reader's machine when "
       "drawing of its line starts mid-line (after a sideways move or a label jump); read from "
       "the line's start it is no command [-Wcommand]\n"},
      {std::string("~/X{git clean -fdx\0 --dry-run}\n", 31),
       "doc.txt:1:1: warning: '~/X' holds the command 'git clean -fdx\\x00 --dry-run': docshow "
       "does not run it, since it holds a NUL byte, where a shell would end the command "
       "[-Wcommand]\n"},
      {std::string(84, '-') + "~1Fx\n",
       "doc.txt:1:81: note: the line is 85 columns wide: the reader must move sideways to see "
       "past column 80 [-Wwide-line]\n"},
      {"price: 5 \xE2\x82\xAC\n",
       "doc.txt:1:10: error: U+20AC '\xE2\x82\xAC' has no character in the PC character set (code "
       "page 437); --translit writes it as 'EUR'\n"},
  };
  for (const auto& c : cases) {
    Write("doc.txt", c.text);
    const Outcome run = Docshow("lint doc.txt --no-caret");
    EXPECT_EQ(run.out, c.expected) << c.text;
    EXPECT_EQ(run.exit_code, c.expected.find(": warning: ") == std::string::npos &&
                                     c.expected.find(": error: ") == std::string::npos
                                 ? 0
                                 : 1)
        << c.text;
    EXPECT_EQ(run.err, "") << c.text;
  }
}

// Where drawing starts decides what the viewer reads: past the 80th character, from a label's
// page, after Right.
TEST_F(LintCommandTest, CodesWhoseEffectDependsOnWhereDrawingStarts) {
  const std::string x80(80, 'x');
  const std::string blank30(30, '\n');
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {x80 + "~/Q\nnext\n",
       "doc.txt:1:81: warning: '~/Q' stands after the line's 80th character, where the viewer "
       "stops reading: it does nothing until the reader moves sideways [-Wcode-past-80]\n"},
      // A heading bar's closing colour code past column 80 leaves the page in the bar's colour.
      {"~1F\n~3E" + x80 + "~1F\nbody\n",
       "doc.txt:2:84: warning: '~1F' stands after the line's 80th character, where the viewer "
       "stops reading: the lines below show in '~3E' instead, until the next colour code "
       "[-Wcode-past-80]\n"
       "doc.txt:2:84: note: set the colour again at the start of the next line\n"},
      {"~3E" + x80 + "~1F\n~1Fbody\n", ""},  // the next line sets its own
      {"F1 Part one\n" + blank30 + "~4E red from here\n\n~#1 Part one\nrelies on red\n",
       "doc.txt:34:1: warning: the lines from here on rely on the colour '~4E' set on line 32, "
       "but F1 brings this line to the top without drawing that line: from the first screen "
       "they show in '~1F' [-Wcolour-before-jump]\n"
       "doc.txt:34:1: note: write '~4E' right after the label\n"},
      {"F1 Part one\n" + blank30 + "~4E red from here\n\n~#1~4E Part one\n", ""},
      {"shown ~/Othis hidden text runs well past twenty columns~/N ok\n",
       "doc.txt:1:7: warning: once the reader presses Right, drawing starts at column 21, past "
       "this '~/O': the hidden text from there on shows [-Whidden-past-right]\n"},
      {"[~/Oshort~/N] and a line that goes on and on\n", ""},
      {"Top F1 F2\n" + blank30 + "~#1 one\n\n~#2 two\n~/S scrolls\n" + blank30 + "end\n",
       "doc.txt:35:1: warning: '~/S' stands below '~#2' (F2), but F1's page shows this line too: "
       "it runs there, without F2 being pressed [-Wshared-screen]\n"},
  };
  for (const auto& c : cases) {
    Write("doc.txt", c.text);
    const Outcome run = Docshow("lint doc.txt --no-caret");
    EXPECT_EQ(run.out, c.expected) << c.text;
  }
}

TEST_F(LintCommandTest, ImagesTheSampleAndUnreadableFiles) {
  Write("clean.txt", "~1EA ~~ tilde, F1 and ~/1.\n~#1label\n");
  EXPECT_EQ(Docshow("lint clean.txt").exit_code, 0);
  EXPECT_EQ(Docshow("lint clean.txt").out, "");

  // An image's text is its own source: PC bytes, one column each.
  Write("doc.txt", "\xC3\xBC ~G\n");
  ASSERT_EQ(Docshow("make doc.txt -o DOC.EXE").exit_code, 0);
  const Outcome image = Docshow("lint DOC.EXE");
  EXPECT_EQ(image.exit_code, 1);
  EXPECT_EQ(image.out.substr(0, 35), "DOC.EXE:1:3: warning: '~G' starts n");

  // The sample document has a deliberately wide line and a second label 4: notes only.
  const char* source_dir = std::getenv("DOCSHOW_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr);
  const Outcome sample = Docshow("lint '" + std::string(source_dir) + "/samples/tour.txt'");
  EXPECT_EQ(sample.exit_code, 0) << sample.out;
  EXPECT_EQ(sample.out.find(": warning: "), std::string::npos) << sample.out;
  EXPECT_EQ(sample.out.find(": error: "), std::string::npos) << sample.out;

  Write("broken.exe", "MZ but nothing else");
  for (const char* args : {"lint missing.txt", "lint broken.exe"}) {
    const Outcome run = Docshow(args);
    EXPECT_EQ(run.exit_code, 2) << args;
    EXPECT_EQ(run.err.rfind("docshow lint: ", 0), 0u) << args << ": " << run.err;
    EXPECT_EQ(run.out, "") << args;
  }
}

TEST_F(LintCommandTest, MakePrintsTheWarningsAndStrictRefuses) {
  Write("doc.txt", "~/s and a " + std::string(90, 'w') + "\n");
  const Outcome made = Docshow("make doc.txt -o DOC.EXE");
  EXPECT_EQ(made.exit_code, 0);
  // The warning, not the note about the wide line.
  EXPECT_EQ(made.err,
            "doc.txt:1:1: warning: '~/s' names no command: the viewer drops the 's' "
            "[-Wunknown-command]\n~/s and a " +
                std::string(90, 'w') +
                "\n^\n"
                "doc.txt:1:1: note: commands are capitals: write '~/S'\n");
  EXPECT_EQ(Read("DOC.EXE").substr(0, 2), "MZ");

  const Outcome strict = Docshow("make doc.txt -o STRICT.EXE --strict");
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_NE(strict.err.find("docshow make: not writing STRICT.EXE: 1 warning with --strict\n"),
            std::string::npos)
      << strict.err;
  EXPECT_EQ(Files().count("STRICT.EXE"), 0u);

  Write("fine.txt", std::string(90, 'w') + "\n");
  const Outcome fine = Docshow("make fine.txt -o FINE.EXE --strict");
  EXPECT_EQ(fine.exit_code, 0);
  EXPECT_EQ(fine.err, "");
}

TEST_F(LintCommandTest, MakeAndLintReportAsCompilersDo) {
  Write("euro.txt", "fine\n\tprice: 5 \xE2\x82\xAC, \xE2\x82\xAC\n\xE2\x82\xAC\n");
  Write("run.txt", "~/X{ls}\n");
  std::string big;
  for (int k = 0; k < 1000; ++k) {
    big += std::string(59, 'x') + "\n";  // 63 bytes a line in the image
  }
  Write("big.txt", big);
  const std::string euro =
      "U+20AC '\xE2\x82\xAC' has no character in the PC character set (code page 437); "
      "--translit writes it as 'EUR'";
  const struct {
    std::string args;
    int exit_code;
    std::string err;  // make's standard error, or lint's output
  } cases[] = {
      // Every error, each with its line and a caret under its column (a tab stays a tab).
      {"make euro.txt -o OUT.EXE", 1,
       "euro.txt:2:11: error: " + euro + "\n\tprice: 5 \xE2\x82\xAC, \xE2\x82\xAC\n\t         ^\n" +
           "euro.txt:2:14: error: " + euro +
           "\n\tprice: 5 \xE2\x82\xAC, \xE2\x82\xAC\n\t            ^\n" + "euro.txt:3:1: error: " +
           euro + "\n\xE2\x82\xAC\n^\n" + "docshow make: not writing OUT.EXE: 3 errors\n"},
      {"make euro.txt -o OUT.EXE --no-caret --max-errors 1", 1,
       "euro.txt:2:11: error: " + euro +
           "\neuro.txt: and 2 more errors (--max-errors 0 shows them all)\n"
           "docshow make: not writing OUT.EXE: 3 errors\n"},
      // The size limit names the last source line that fits and how much is over.
      {"make big.txt -o OUT.EXE --no-caret", 1,
       "big.txt:942:1: error: the text is too long for a document image: with 4 bytes a line "
       "beside its characters it takes 63,002 bytes, 3,714 more than the 59,288 an image holds; "
       "it holds big.txt up to line 941: split the file\n"
       "docshow make: not writing OUT.EXE: 1 error\n"},
      // -Werror=NAME makes a warning an error, and says so.
      {"make run.txt -o OUT.EXE -Werror=command --no-caret", 1,
       "run.txt:1:1: error: '~/X' runs the command 'ls' on the reader's machine when its line "
       "is shown [-Werror=command]\ndocshow make: not writing OUT.EXE: 1 error\n"},
      {"lint run.txt --format json", 1,
       "{\"file\": \"run.txt\", \"line\": 1, \"column\": 1, \"severity\": \"warning\", \"id\": "
       "\"command\", \"message\": \"'~/X' runs the command 'ls' on the reader's machine when its "
       "line is shown\"}\n"},
      {"lint run.txt -Wno-comand", 2,
       "docshow lint: -W: '-Wno-comand' names no warning (did you mean '-Wno-command'?) (see "
       "docshow "
       "lint --help)\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args;
    EXPECT_EQ(c.args.starts_with("lint") && c.exit_code != 2 ? run.out : run.err, c.err) << c.args;
    EXPECT_EQ(Files().count("OUT.EXE"), 0u) << c.args;
  }
  // A command meant to run passes --strict once its warning is turned off.
  const Outcome meant = Docshow("make run.txt -o OUT.EXE --strict -Wno-command");
  EXPECT_EQ(meant.exit_code, 0);
  EXPECT_EQ(meant.err, "");
}

// Each -W takes its one value, joined or as the next word, wherever it stands: the file and the
// options after it stay what they are.
TEST_F(LintCommandTest, AWarningOptionTakesOneValueWhereverItStands) {
  Write("run.txt", "~/X{ls}\n");
  const std::string raised =
      "run.txt:1:1: error: '~/X' runs the command 'ls' on the reader's machine when its line is "
      "shown [-Werror=command]\n";
  const std::string not_writing = "docshow make: not writing OUT.EXE: 1 error\n";
  const struct {
    const char* args;
    int exit_code;
    std::string said;  // lint's output, or make's standard error
  } cases[] = {
      {"lint -Wno-command run.txt --no-caret", 0, ""},
      {"lint run.txt -Wno-command --no-caret", 0, ""},
      {"lint -Wno-command --no-caret run.txt", 0, ""},
      {"lint -W no-command run.txt", 0, ""},
      {"lint -Werror run.txt --no-caret", 1, raised},
      {"lint -Werror=command run.txt --no-caret", 1, raised},
      {"lint -Werror=command -Wno-command run.txt --max-errors 1", 0, ""},
      {"make -Wno-command run.txt -o OUT.EXE", 0, ""},
      {"make run.txt -Wno-command -o OUT.EXE --strict", 0, ""},
      {"make -W no-command run.txt --strict -o OUT.EXE", 0, ""},
      {"make -Werror run.txt --no-caret -o OUT.EXE", 1, raised + not_writing},
      {"make -Werror=command run.txt -o OUT.EXE --no-caret", 1, raised + not_writing},
      {"make run.txt -o OUT.EXE -Werror=command --no-caret", 1, raised + not_writing},
      {"make run.txt -o OUT.EXE -W", 2,
       "docshow make: -W needs a value (no-NAME|error=NAME|error) (see docshow make --help)\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(Path("OUT.EXE"));
    const Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.args << ": " << run.err;
    const bool lint_output = std::string_view(c.args).starts_with("lint");
    EXPECT_EQ(lint_output ? run.out : run.err, c.said) << c.args;
    if (lint_output) {
      EXPECT_EQ(run.err, "") << c.args;
    } else {
      EXPECT_EQ(Files().count("OUT.EXE"), c.exit_code == 0 ? 1u : 0u) << c.args;
    }
  }
}

// The restart check runs the real viewer; whether it cut a chain is asked of `cut`.
std::vector<std::string> Restarts(const std::string& text, const CutProbe& cut,
                                  uint64_t most_calls = kMostRestartCheckCalls) {
  import::ImportedSource source;
  source.text.assign(text.begin(), text.end());
  Document document = DocumentOfText(source, {}, testing::MakeImage(text));
  std::vector<Finding> findings;
  CheckRestarts(document, findings, cut, most_calls);
  std::vector<std::string> lines;
  for (const Finding& finding : findings) {
    lines.push_back(FormatFinding("doc.txt", finding));
  }
  return lines;
}

TEST(RestartCheckTest, NamesTheScreenAndTheCommandsOfACutChain) {
  // Line 30 holds an empty search: each redraw moves the view one line down until the line has
  // left the top. PgDn brings it into view; a stand-in for the viewer's mark says the chain was
  // cut once the view reached line 27.
  std::string text = testing::NumberedLines(60);
  text.insert(text.find("Line 29\n") + 5, "~/{}");
  const CutProbe cut_at_27 = [](const image::ProgramSegment& segment) {
    return segment.TopLine() == 27;
  };
  EXPECT_EQ(Restarts(text, cut_at_27),
            (std::vector<std::string>{
                "doc.txt:30:6: warning: restarts without end: the view keeps coming back to where "
                "it was, and the viewer cuts the chain (after PgDn to page 2; the command on "
                "line 30)"}));
  EXPECT_TRUE(Restarts(text, [](const image::ProgramSegment&) { return false; }).empty());
}

TEST(RestartCheckTest, FindsTheCyclesTheViewerCuts) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"~/{beta}alpha\n" + testing::NumberedLines(30) + "~/{alpha}beta\n" +
           testing::NumberedLines(30),
       "doc.txt:1:1: warning: restarts without end: the view keeps coming back to where it was, "
       "and the viewer cuts the chain (from the first screen; the commands on lines 1, 32)"},
      {"~#1 one ~/1\n",
       "doc.txt:1:9: warning: restarts without end: the view keeps coming back to where it was, "
       "and the viewer cuts the chain (from the first screen; the command on line 1)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Restarts(c.text, render::RestartChainCut), std::vector<std::string>{c.expected})
        << c.text;
  }
}

// Line j holds a label, its own word and a search for the word of line j - 1: from any line the
// view steps up a line per restart, round the whole document, as does every label press.
std::string SearchChain(int lines) {
  std::string text;
  const auto word = [](int j) { return "W" + std::to_string(1000 + j) + "X"; };
  for (int j = 0; j < lines; ++j) {
    text += "~#" + std::to_string(j % 10) + " " + word(j) + " ~/{" + word((j + lines - 1) % lines) +
            "}\n";
  }
  return text;
}

TEST(RestartCheckTest, FollowsALongChainOnceFromWhereverItIsReached) {
  // Every page and every label press reaches the same round of 400 lines: it is named once,
  // from the first screen, and the check ends within its bound.
  const std::vector<std::string> found = Restarts(SearchChain(400), render::RestartChainCut);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(
      found[0].starts_with("doc.txt:1:12: warning: restarts without end: the view keeps "
                           "coming back to where it was, and the viewer cuts the chain "
                           "(from the first screen; the commands on lines 1, 2, 3, "))
      << found[0];
  EXPECT_TRUE(found[0].ends_with(", 399, 400)")) << found[0];
}

TEST(RestartCheckTest, AChainTooLongToFollowIsAWarningOfItsOwn) {
  EXPECT_EQ(Restarts(SearchChain(400), render::RestartChainCut, 5000),
            (std::vector<std::string>{
                "doc.txt:1:12: warning: restarts too long to follow: the viewer had not read a key "
                "again when the restart check had watched 5,000 of its calls (from the first "
                "screen; the chain starts at the command on line 1); no screen after it was "
                "checked"}));
}

}  // namespace
}  // namespace docshow::lint
