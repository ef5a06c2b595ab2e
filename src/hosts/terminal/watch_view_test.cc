// docshow view --watch as a person uses it: in a terminal (tmux), with the file changed on disk.
#include "hosts/terminal/watch_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "image/extract.h"
#include "test_support/temp_folder.h"
#include "test_support/tmux_session.h"

namespace docshow::hosts {
namespace {

TEST(KeptPositionTest, KeepsWhatTheNewDocumentStillHas) {
  const struct {
    ViewPosition was;
    uint16_t lines, widest;
    ViewPosition kept;
  } cases[] = {
      {{23, 20}, 100, 90, {23, 20}},  // both still there
      {{23, 20}, 24, 90, {23, 20}},   // the top line is the last one
      {{23, 20}, 23, 90, {0, 20}},    // gone: the last page, here the whole document
      {{90, 0}, 50, 10, {27, 0}},     // gone: the last page of 50 lines
      {{5, 40}, 100, 40, {5, 0}},     // no line reaches column 41 any more
      {{5, 40}, 0, 0, {0, 0}},        // an empty document
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeptPosition(c.was, c.lines, c.widest), c.kept)
        << c.was.top_line << "," << c.was.left_offset << " in " << c.lines;
  }
}

// The error screen shows make's words on the PC: each character its PC glyph, or one '?' where
// it has none (as the default title shows it), and a tilde as itself.
TEST(ErrorDocumentImageTest, ShowsEveryCharacterAsOnePcCharacter) {
  const struct {
    std::string path, message;
    std::string shown;  // the lines of the error text, as PC characters
  } cases[] = {
      {"doc.txt",
       "line 1, column 5: U+2013 '\xE2\x80\x93' has no character in the PC character set",
       "  docshow cannot make doc.txt:\r\n\r\n"
       "  line 1, column 5: U+2013 '?' has no character in the PC character set\r\n"},
      {"caf\xC3\xA9.txt", "'~Z' and a\ttab",
       "  docshow cannot make caf\x82.txt:\r\n\r\n"
       "  '~~Z' and a?tab\r\n"},
      // Wrapped at the PC characters: 70 of them and a word fit in the 76 columns.
      {"doc.txt", std::string(70, '~') + " \xE2\x80\x93\xE2\x80\x93\xE2\x80\x93 next",
       "  docshow cannot make doc.txt:\r\n\r\n  " + std::string(140, '~') + " ???\r\n  next\r\n"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> image = ErrorDocumentImage(c.path, c.message);
    const Result<std::vector<uint8_t>> text = image::ExtractText(image);
    ASSERT_TRUE(text.ok()) << c.message;
    EXPECT_NE(std::string(text->begin(), text->end()).find(c.shown), std::string::npos)
        << c.message << "\n"
        << std::string(text->begin(), text->end());
  }
}

std::string Lines(int count, const std::string& word) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    // Long enough to show at column 21 too.
    text +=
        "Line " + std::to_string(k) + std::string(20, '.') + word + " " + std::to_string(k) + "\n";
  }
  return text;
}

class WatchInTmuxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null") != 0) {
      GTEST_SKIP() << "tmux is not installed";
    }
    socket_ = "docshow-watch-" + std::to_string(getpid());
  }
  void TearDown() override { Tmux("kill-server 2>/dev/null"); }

  // Starts docshow view --watch on doc.txt in a window of `rows` rows.
  void StartWatch(int rows) const {
    ASSERT_EQ(
        Tmux("new-session -d -s watch -x 80 -y " + std::to_string(rows) + " \"cd '" +
             dir_.string() + "' && '" + DOCSHOW_BINARY + "' view --watch doc.txt; sleep 60\""),
        0);
  }
  // The window title, as the program set it.
  std::string Title() const { return Output("display-message -p -t watch '#{pane_title}'"); }

  int Tmux(const std::string& args) const {
    return std::system(("tmux -L " + socket_ + " " + args).c_str());
  }
  // The pane's text; with `colours`, with the escape sequences of its colours too.
  std::string Screen(bool colours = false) const {
    return Output(std::string("capture-pane -p -t watch") + (colours ? " -e" : ""));
  }
  // What tmux prints for `args`.
  std::string Output(const std::string& args) const {
    return testing::OutputOf("tmux -L " + socket_ + " " + args);
  }
  // Waits for all of `texts` to be on the screen; the screen as it then is. The wait is only a
  // bound for a broken build: the change shows within a second.
  std::string WaitFor(std::initializer_list<std::string> texts) const {
    std::string screen;
    for (int tries = 0; tries < 200; ++tries) {
      screen = Screen();
      bool all = true;
      for (const std::string& text : texts) {
        all = all && screen.find(text) != std::string::npos;
      }
      if (all) {
        return screen;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "never shown: " << *texts.begin() << "\n" << screen;
    return screen;
  }
  void WaitUntilGone(const std::string& text) const {
    for (int tries = 0; tries < 200 && Screen().find(text) != std::string::npos; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(Screen().find(text), std::string::npos) << Screen();
  }
  // Replaces the file as editors do: a new file renamed into place.
  void Save(const std::string& text) const {
    std::ofstream(dir_ / "doc.tmp", std::ios::binary) << text;
    std::filesystem::rename(dir_ / "doc.tmp", dir_ / "doc.txt");
  }

  docshow::testing::TempFolder folder_;
  const std::filesystem::path dir_ = folder_.path();
  std::string socket_;
};

TEST_F(WatchInTmuxTest, RedrawsOnChangeKeepingThePlaceAndShowsMakeErrors) {
  Save(Lines(100, "first"));
  StartWatch(25);
  WaitFor({"first 0", "Row=0001"});
  Tmux("send-keys -t watch NPage Right");
  WaitFor({"first 23", "Row=0024,Col=021"});

  Save(Lines(100, "second"));
  WaitFor({"second 23", "Row=0024,Col=021"});

  Save("price: 5 \xE2\x82\xAC\n");
  // The euro sign, which the PC has no glyph for, is one '?' on its screen.
  WaitFor({"docshow cannot make doc.txt:", "line 1, column 10: U+20AC '?' has no character"});

  // Too short for line 24: the last page (column 21 is still there); the place comes back with a
  // text that has it again.
  Save(Lines(10, "third"));
  WaitFor({"third 0", "Row=0001,Col=021"});
  Save(Lines(100, "fourth"));
  WaitFor({"fourth 23", "Row=0024,Col=021"});

  Tmux("send-keys -t watch Escape");
  WaitUntilGone("Row=");
}

// A reload opens the new text as a reader reaches the place: from the top, where the first line
// sets the help line and the colour of the lines below it, then at the line and column kept.
TEST_F(WatchInTmuxTest, ReloadsFromTheTopSoThatTheFirstLinesHelpLineAndColourHold) {
  const std::string first_line = "Top~/F{Watch help}~1E\n";
  Save(first_line + Lines(100, "first"));
  StartWatch(25);
  WaitFor({"first 0", "Watch help"});
  Tmux("send-keys -t watch NPage Right");
  WaitFor({"first 22", "Row=0024,Col=021"});
  std::string before = Screen(/*colours=*/true);

  Save(first_line + Lines(100, "third"));
  WaitFor({"third 22", "Watch help", "Row=0024,Col=021"});
  // The same screen, colours and all, but for the word that changed.
  for (size_t at = 0; (at = before.find("first", at)) != std::string::npos;) {
    before.replace(at, 5, "third");
  }
  EXPECT_EQ(Screen(/*colours=*/true), before);

  Tmux("send-keys -t watch Escape");
  WaitUntilGone("Row=");
}

// Rows to spare below the screen list lint's findings, one a row, what must be mended before
// what is only worth knowing, and the window title counts them; the list goes when the findings
// do.
TEST_F(WatchInTmuxTest, ListsLintsFindingsBelowTheScreenAndCountsThemInTheTitle) {
  const std::string stray =
      "doc.txt:3:4: warning: '~Z' starts no code: the tilde shows as itself "
      "[-Wstray-tilde]";
  // Line 2 is wider than the screen: a note, listed after the warnings below it.
  Save("Top\n" + std::string(100, 'w') + "\nNo ~Z code\nNo ~Z code\nNo ~Z code\nNo ~Z code\n");
  StartWatch(28);  // the screen at the top, three rows below it
  std::string screen = WaitFor({"Row=0001", "and 3 more"});
  std::vector<std::string> rows;
  for (size_t at = 0, end; (end = screen.find('\n', at)) != std::string::npos; at = end + 1) {
    rows.push_back(screen.substr(at, end - at));
  }
  ASSERT_EQ(rows.size(), 28u) << screen;
  EXPECT_NE(rows[1].find("Top"), std::string::npos) << screen;
  EXPECT_EQ(rows[25], stray.substr(0, 79));
  EXPECT_EQ(rows[26].substr(0, 12), "doc.txt:4:4:");
  EXPECT_EQ(rows[27], "and 3 more");
  EXPECT_EQ(Title(), "doc.txt - lint: 4 warnings, 1 note\n");

  Save("Top\nNo code\n");
  screen = WaitFor({"Row=0001", "No code"});
  WaitUntilGone("doc.txt:");
  EXPECT_EQ(Screen().find("and 2 more"), std::string::npos);
  EXPECT_EQ(Title().find("lint:"), std::string::npos) << Title();

  Tmux("send-keys -t watch Escape");
  WaitUntilGone("Row=");
}

// A terminal without rows to spare lists nothing, but the title still counts; once it grows, the
// rows it gains list the findings.
TEST_F(WatchInTmuxTest, WithoutSpareRowsOnlyTheTitleCountsUntilTheTerminalGrows) {
  Save("Top\nNo ~Z code\n");
  StartWatch(25);
  const std::string screen = WaitFor({"Row=0001"});
  EXPECT_EQ(screen.find("warning"), std::string::npos) << screen;
  for (int tries = 0; tries < 100 && Title().find("lint:") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(Title(), "doc.txt - lint: 1 warning\n");

  Tmux("resize-window -t watch -y 27");
  WaitFor({"Row=0001", "doc.txt:2:4: warning: '~Z' starts no code"});
  Tmux("send-keys -t watch Escape");
  WaitUntilGone("Row=");
}

}  // namespace
}  // namespace docshow::hosts
