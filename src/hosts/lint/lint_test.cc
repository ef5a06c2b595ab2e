#include <gtest/gtest.h>

#include <string>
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
       "is dropped and '1x' shows as text\n"},
      {"about ~ 5\n",
       "doc.txt:1:7: warning: '~ ' starts no code: the tilde shows as itself (write '~~' for a "
       "tilde)\n"},
      {"ok\nthe end~\n",
       "doc.txt:2:8: warning: a tilde at the end of a line starts no code: it shows as itself "
       "(write '~~' for a tilde)\n"},
      // Columns count the author's characters: a tab and a UTF-8 character are one each.
      {"\t\xC3\xBC ~G\n",
       "doc.txt:1:4: warning: '~G' starts no code: the tilde shows as itself (write '~~' for a "
       "tilde)\n"},
      {"go ~/s\n",
       "doc.txt:1:4: warning: '~/s' names no command: the viewer drops the 's' (commands are "
       "capitals: '~/S')\n"},
      {"~/H{Title\n",
       "doc.txt:1:1: warning: '~/H' has no '}' on its line: its title runs to the end of the "
       "line\n"},
      {"~/H{" + x90 + "}\n",
       "doc.txt:1:1: warning: the title of '~/H' is 90 characters, the viewer takes 81: the rest "
       "is dropped (and the 81st is never shown)\n"},
      {"~/F{" + x70 + "}\n",
       "doc.txt:1:1: warning: the help text of '~/F' is 70 characters, the viewer takes 63: the "
       "rest is dropped\n"},
      {"~/{" + x70 + "}\n",
       "doc.txt:1:1: warning: the search text of '~/{' is 70 characters, the viewer takes 63: the "
       "search looks for the first ones only\n"},
      {"~/X{" + x130 + "}\n",
       "doc.txt:1:1: warning: the command of '~/X' is 130 characters, the viewer takes 123: a "
       "longer command is not run at all\n"},
      {"see ~/3\n",
       "doc.txt:1:5: warning: '~/3' jumps to label 3, but no '~#3' stands in the document: the "
       "jump finds nothing\n"
       // Not found, the jump redraws the screen, which asks again.
       "doc.txt:1:5: warning: restarts without end: the view keeps coming back to where it was, "
       "and the viewer cuts the chain (from the first screen; the command on line 1)\n"},
      {"~#1Press F1 or F10.\n",
       "doc.txt:1:16: warning: F10 is named here, but no '~#0' stands in the document: the key "
       "finds nothing\n"},
      {"~/F{F2=More}\n",
       "doc.txt:1:5: warning: F2 is named here, but no '~#2' stands in the document: the key "
       "finds nothing\n"},
      {"a ~#4\nb ~#4\n",
       "doc.txt:2:3: note: label 4 again (F4 goes to 1:3 first): F4 reaches this one only when "
       "pressed again\n"},
      // From the first screen a label at the very start is found last.
      {"~#4a\n~#4b\n",
       "doc.txt:1:1: note: label 4 again (F4 goes to 2:1 first): F4 reaches this one only when "
       "pressed again\n"},
      {"shown ~/Ohidden\n",
       "doc.txt:1:7: warning: '~/O' hides the text that follows and no '~/N' comes after it: the "
       "rest of the document is hidden (until the reader presses a key)\n"},
      {"~/P locked\n",
       "doc.txt:1:1: warning: '~/P' locks the keyboard to F1-F10 and Esc and no '~/R' comes after "
       "it: the keyboard stays locked for the rest of the document\n"},
      {"bye ~/Q\n",
       "doc.txt:1:5: warning: '~/Q' is on the first page: the document ends as soon as it is "
       "shown\n"},
      {"~/X{dir /w}\n",
       "doc.txt:1:1: warning: '~/X' runs the command 'dir /w' on the reader's machine when its "
       "line is shown\n"},
      {std::string(84, '-') + "~1Fx\n",
       "doc.txt:1:81: note: the line is 85 columns wide: the reader must move sideways to see "
       "past column 80\n"},
      {"price: 5 \xE2\x82\xAC\n",
       "doc.txt:1:10: error: U+20AC '\xE2\x82\xAC' has no character in the PC character set (code "
       "page 437)\n"},
  };
  for (const auto& c : cases) {
    Write("doc.txt", c.text);
    const Outcome run = Docshow("lint doc.txt");
    EXPECT_EQ(run.out, c.expected) << c.text;
    EXPECT_EQ(run.exit_code, c.expected.find(": note: ") != std::string::npos ? 0 : 1) << c.text;
    EXPECT_EQ(run.err, "") << c.text;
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
    EXPECT_EQ(run.err.rfind("docshow: ", 0), 0u) << args << ": " << run.err;
    EXPECT_EQ(run.out, "") << args;
  }
}

TEST_F(LintCommandTest, MakePrintsTheWarningsAndStrictRefuses) {
  Write("doc.txt", "~/s and a " + std::string(90, 'w') + "\n");
  const Outcome made = Docshow("make doc.txt -o DOC.EXE");
  EXPECT_EQ(made.exit_code, 0);
  // The warning, not the note about the wide line.
  EXPECT_EQ(made.err,
            "doc.txt:1:1: warning: '~/s' names no command: the viewer drops the 's' (commands "
            "are capitals: '~/S')\n");
  EXPECT_EQ(Read("DOC.EXE").substr(0, 2), "MZ");

  const Outcome strict = Docshow("make doc.txt -o STRICT.EXE --strict");
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_NE(strict.err.find("docshow: not writing STRICT.EXE: 1 warning with --strict\n"),
            std::string::npos)
      << strict.err;
  EXPECT_EQ(Files().count("STRICT.EXE"), 0u);

  Write("fine.txt", std::string(90, 'w') + "\n");
  const Outcome fine = Docshow("make fine.txt -o FINE.EXE --strict");
  EXPECT_EQ(fine.exit_code, 0);
  EXPECT_EQ(fine.err, "");
}

// The restart check runs the real viewer; whether it cut a chain is asked of `cut`.
std::vector<std::string> Restarts(const std::string& text, const CutProbe& cut) {
  Document document = DocumentOfText({text.begin(), text.end()}, {}, testing::MakeImage(text));
  std::vector<Finding> findings;
  CheckRestarts(document, findings, cut);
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

}  // namespace
}  // namespace docshow::lint
