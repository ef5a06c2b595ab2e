// The make, check and extract commands, run as the docshow program is run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "hosts/cli/command_test_support.h"

namespace {

using ImageCommandsTest = docshow::hosts::testing::CommandTest;
using docshow::hosts::testing::Outcome;

TEST_F(ImageCommandsTest, MakeCheckExtractRoundTrip) {
  Write("notes.txt", "Café ╔══╗\n\tindented ░▒▓\r\nlast line without its end");
  Outcome make = Docshow("make notes.txt -o NOTES.EXE --title 'Tëst notes'");
  ASSERT_EQ(make.exit_code, 0) << make.err;
  EXPECT_EQ(make.err, "");

  Outcome check = Docshow("check NOTES.EXE");
  ASSERT_EQ(check.exit_code, 0) << check.err;
  EXPECT_NE(check.out.find("title:      Tëst notes\n"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("in 3 lines"), std::string::npos) << check.out;

  const std::string expected = "Café ╔══╗\n        indented ░▒▓\nlast line without its end\n";
  Outcome extract = Docshow("extract NOTES.EXE -o back.txt");
  ASSERT_EQ(extract.exit_code, 0) << extract.err;
  EXPECT_EQ(Read("back.txt"), expected);
  Outcome to_stdout = Docshow("extract NOTES.EXE");
  EXPECT_EQ(to_stdout.out, expected);
  Outcome raw = Docshow("extract NOTES.EXE --raw");
  EXPECT_EQ(raw.out,
            "Caf\x82 \xC9\xCD\xCD\xBB\r\n        indented \xB0\xB1\xB2\r\n"
            "last line without its end\r\n");

  // The text that came out makes the very same image again.
  ASSERT_EQ(Docshow("make back.txt -o AGAIN.EXE --title 'Tëst notes'").exit_code, 0);
  EXPECT_EQ(Read("AGAIN.EXE"), Read("NOTES.EXE"));
}

TEST_F(ImageCommandsTest, KeptTabsComeBackOut) {
  Write("t.txt", "a\tb\n");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE --keep-tabs").exit_code, 0);
  EXPECT_EQ(Docshow("extract T.EXE").out, "a\tb\n");
  ASSERT_EQ(Docshow("make t.txt -o T4.EXE --tab-width 4").exit_code, 0);
  EXPECT_EQ(Docshow("extract T4.EXE").out, "a   b\n");
}

TEST_F(ImageCommandsTest, TitleDefaultsToTheTextFilesName) {
  Write("readme.txt", "hello\n");
  ASSERT_EQ(Docshow("make readme.txt -o R.EXE").exit_code, 0);
  EXPECT_NE(Docshow("check R.EXE").out.find("title:      readme.txt\n"), std::string::npos);
}

TEST_F(ImageCommandsTest, NoticeGoesIntoTheBanner) {
  Write("t.txt", "hello\n");
  Write("notice.txt", "Owned by Ann Example.\nAll rights reserved.\n");
  ASSERT_EQ(Docshow("make t.txt -o T.EXE --notice notice.txt").exit_code, 0);
  const std::string image = Read("T.EXE");
  const std::string banner = image.substr(0x4E, 388);
  EXPECT_NE(banner.find("\r\nOwned by Ann Example.\r\nAll rights reserved.\r\n\n"),
            std::string::npos)
      << banner;
  EXPECT_EQ(image[0x4E + 388], '\x1A');
  EXPECT_EQ(Docshow("check T.EXE").exit_code, 0);
}

TEST_F(ImageCommandsTest, HelpDescribesEveryOption) {
  const struct {
    const char* args;
    std::vector<std::string> mentions;
  } cases[] = {
      {"--help", {"make", "check", "extract"}},
      {"make --help", {"TEXT", "--output", "--title", "--notice", "--keep-tabs", "--tab-width"}},
      {"check --help", {"IMAGE"}},
      {"extract --help", {"IMAGE", "--output", "--raw"}},
  };
  for (const auto& c : cases) {
    Outcome run = Docshow(c.args);
    EXPECT_EQ(run.exit_code, 0) << c.args;
    for (const std::string& word : c.mentions) {
      EXPECT_NE(run.out.find(word), std::string::npos) << c.args << " does not mention " << word;
    }
  }
}

TEST_F(ImageCommandsTest, ErrorsAreOneLineAndWriteNothing) {
  Write("t.txt", "hello\n");
  Write("euro.txt", "fine\nprice: 5 €\n");
  Write("six.txt", "1\n2\n3\n4\n5\n6\n");
  Write("big.txt", std::string(59544, 'x') + "\n");
  Write("broken.exe", "MZ but nothing else");
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"make missing.txt -o OUT.EXE", "cannot read missing.txt: No such file or directory"},
      {"make t.txt -o OUT.EXE --bogus", "--bogus"},
      {"make t.txt", "--output"},
      {"make t.txt -o OUT.EXE --title " + std::string(81, 'T'),
       "the title is 81 characters; the limit is 80"},
      {"make euro.txt -o OUT.EXE", "euro.txt: line 2, column 10: U+20AC"},
      {"make t.txt -o OUT.EXE --notice six.txt", "the notice has 6 lines"},
      {"make t.txt -o OUT.EXE --notice missing.txt", "cannot read missing.txt"},
      {"make big.txt -o OUT.EXE", "need 59,550 bytes; the limit is 59,288"},
      {"make t.txt -o OUT.EXE --keep-tabs --tab-width 4", "--tab-width"},
      {"make t.txt -o missing/OUT.EXE", "cannot write missing/OUT.EXE"},
      {"check missing.exe", "cannot read missing.exe"},
      {"check t.txt", "t.txt: not a DOS program"},
      {"check broken.exe", "truncated"},
      {"extract broken.exe -o OUT.EXE", "truncated"},
      {"", "subcommand"},
  };
  const std::set<std::string> files_before = Files();
  for (const auto& c : cases) {
    Outcome run = Docshow(c.args);
    EXPECT_NE(run.exit_code, 0) << c.args;
    EXPECT_EQ(run.err.rfind("docshow: ", 0), 0u) << c.args << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.args << ": not one line: " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    EXPECT_EQ(Files(), files_before) << c.args << " left a file behind";
  }
}

TEST_F(ImageCommandsTest, CheckListsTheCommandsAnImageRuns) {
  const struct {
    std::string text;
    std::string listing;
  } cases[] = {
      {"no commands here\n", "  commands:   none\n"},
      {"a\n  go ~/X{echo \xC3\xBC > x.txt} ~/X and ~/X{dir\n~/X{" + std::string(124, 'y') + "}\n",
       "  commands:   3, run by ~/X when the line that holds it is shown\n"
       "    line 2, column 6: echo \xC3\xBC > x.txt\n"
       "    line 2, column 34: dir\n"
       "    line 3, column 1: " +
           std::string(124, 'y') + "  (too long: not run)\n"},
  };
  for (const auto& c : cases) {
    Write("t.txt", c.text);
    ASSERT_EQ(Docshow("make t.txt -o T.EXE").exit_code, 0) << c.text;
    const Outcome check = Docshow("check T.EXE");
    EXPECT_EQ(check.exit_code, 0);
    const size_t at = check.out.find("  commands:");
    ASSERT_NE(at, std::string::npos) << check.out;
    EXPECT_EQ(check.out.substr(at), c.listing);
  }
}

TEST_F(ImageCommandsTest, AFailedMakeLeavesTheOldImageAlone) {
  Write("t.txt", "hello\n");
  Write("OUT.EXE", "the old image");
  Outcome run = Docshow("make t.txt -o OUT.EXE --title " + std::string(81, 'T'));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Read("OUT.EXE"), "the old image");

  ASSERT_EQ(Docshow("make t.txt -o OUT.EXE").exit_code, 0);
  EXPECT_EQ(Read("OUT.EXE").substr(0, 2), "MZ");
  EXPECT_EQ(Files(), (std::set<std::string>{"OUT.EXE", "t.txt"}));
}

}  // namespace
