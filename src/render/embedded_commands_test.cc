// Embedded commands as documents use them, through the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/viewer_kit.h"

namespace docshow::render {
namespace {

using testing::NumberedLines;
using testing::PlayImage;
using testing::PlayText;
using testing::Row;
using testing::StatusRow;
using testing::TrimmedRow;

// `count` numbered lines with `code` at the start of line `at`.
std::string LinesWith(int count, int at, const std::string& code) {
  std::string text;
  for (int k = 0; k < count; ++k) {
    text += (k == at ? code : "") + "Line " + std::to_string(k) + "\n";
  }
  return text;
}

// Counts full redraws: each blanks rows 1-23 with one BIOS call.
struct RedrawCounter {
  int redraws = 0;
  hosts::PlayOptions options() {
    hosts::PlayOptions o;
    o.trace = [this](uint8_t vector, const platform::Registers& regs) {
      redraws += vector == 0x10 && regs.ah() == 0x07 && regs.al() == 0 && regs.cx == 0x0100 &&
                 regs.dx == 0x174F;
    };
    return o;
  }
};

TEST(EmbeddedCommands, UpRepeatsUntilItsLineLeavesTheScreen) {
  // Line 109 holds "~/U"; going to line 101 puts it on row 10.
  RedrawCounter counter;
  const testing::Played played =
      PlayText(LinesWith(200, 109, "~/U"), "N \"101\" Enter", counter.options());
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(StatusRow(played.final_screen()) - 1, 86);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "Line 108");
  // The first screen, the screen at 100, and one per U.
  EXPECT_EQ(counter.redraws, 1 + 1 + 14);
}

TEST(EmbeddedCommands, DownOnTheTopRowMovesOnce) {
  RedrawCounter counter;
  const testing::Played played =
      PlayText(LinesWith(200, 100, "~/D"), "N \"101\" Enter", counter.options());
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(StatusRow(played.final_screen()) - 1, 101);
  EXPECT_EQ(counter.redraws, 1 + 1 + 1);
}

TEST(EmbeddedCommands, DownBringingAnUpLineInEndsWhereItWas) {
  RedrawCounter counter;
  const testing::Played played = PlayText(LinesWith(100, 23, "~/U"), "Down", counter.options());
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(StatusRow(played.final_screen()), 1);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "Line 22");
  EXPECT_EQ(counter.redraws, 2);  // the first screen, and the full redraw after U
}

TEST(EmbeddedCommands, TitleAndHelpText) {
  const testing::Played title = PlayText("ab~/H{Quick tour}cd\n", "");
  ASSERT_TRUE(title.ok()) << title.error;
  EXPECT_EQ(Row(title.final_screen(), 0), "Quick tour" + std::string(70, ' '));
  EXPECT_EQ(TrimmedRow(title.final_screen(), 1), "abcd");

  const testing::Played no_brace = PlayText("ab~/Hxcd\n", "dump PgDn");
  ASSERT_TRUE(no_brace.ok()) << no_brace.error;
  // The 'x' is dropped; the title is blanked in memory and shows blank from the next redraw.
  EXPECT_EQ(TrimmedRow(no_brace.screen(0), 1), "abcd");
  EXPECT_EQ(TrimmedRow(no_brace.screen(0), 0), std::string(38, ' ') + "Test");
  EXPECT_EQ(Row(no_brace.final_screen(), 0), std::string(80, ' '));

  const testing::Played help = PlayText("x~/F{Press F1 for help}y\n", "");
  ASSERT_TRUE(help.ok()) << help.error;
  EXPECT_EQ(Row(help.final_screen(), 24),
            "Press F1 for help" + std::string(63 - 17, ' ') + "Row=0001,Col=001 ");
  EXPECT_EQ(TrimmedRow(help.final_screen(), 1), "xy");
}

TEST(EmbeddedCommands, LongTitleAndHelpTextAreCut) {
  const testing::Played played =
      PlayText("~/H{" + std::string(90, 'T') + "}~/F{" + std::string(70, 'F') + "}after\n", "");
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(Row(played.final_screen(), 0), std::string(80, 'T'));
  EXPECT_EQ(Row(played.final_screen(), 24).substr(0, 63), std::string(63, 'F'));
  EXPECT_EQ(Row(played.final_screen(), 24).substr(63), "Row=0001,Col=001 ");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "after");
}

TEST(EmbeddedCommands, WaitForAKey) {
  const std::string document = LinesWith(30, 4, "first half~/W second half");
  // Esc ends the program with the rest of the screen unshown.
  const testing::Played esc = PlayText(document, "Esc");
  ASSERT_TRUE(esc.ok()) << esc.error;
  EXPECT_TRUE(esc.last().ended);
  EXPECT_EQ(TrimmedRow(esc.final_screen(), 4), "Line 3");
  EXPECT_EQ(TrimmedRow(esc.final_screen(), 5), "first half");
  EXPECT_EQ(TrimmedRow(esc.final_screen(), 6), "");
  // Another key completes the screen; keys typed ahead before the wait are dropped.
  const testing::Played other = PlayText(document, "[ PgDn PgDn ] dump Space");
  ASSERT_TRUE(other.ok()) << other.error;
  EXPECT_EQ(TrimmedRow(other.screen(0), 5), "first half");
  EXPECT_EQ(TrimmedRow(other.final_screen(), 5), "first half second halfLine 4");
  EXPECT_EQ(TrimmedRow(other.final_screen(), 23), "Line 22");
  EXPECT_EQ(StatusRow(other.final_screen()), 1);
  EXPECT_FALSE(other.last().ended);
}

TEST(EmbeddedCommands, QuitAfterTheScreen) {
  const testing::Played played = PlayText(LinesWith(30, 2, "~/Qquit here "), "");
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_TRUE(played.last().ended);
  EXPECT_EQ(played.last().exit_code, 0);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 3), "quit here Line 2");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 4), "");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "");
  // The status line was drawn before the end, then row 24 blanked by the exit.
  EXPECT_EQ(Row(played.final_screen(), 24), std::string(80, ' '));
}

TEST(EmbeddedCommands, RequestsServedInOrder) {
  std::string document = "~/3~/5start\n" + NumberedLines(40) + "~#3three\n" + NumberedLines(40) +
                         "~#5five\n" + NumberedLines(40);
  const testing::Played last_label = PlayText(document, "");
  ASSERT_TRUE(last_label.ok()) << last_label.error;
  EXPECT_EQ(TrimmedRow(last_label.final_screen(), 1), "five");

  // A label and a scroll request in one screen: the label wins and the scroll is dropped.
  std::string both = "~/S~/3start\n" + NumberedLines(40) + "~#3three\n" + NumberedLines(40);
  const testing::Played label_first = PlayText(both, "wait:100");
  ASSERT_TRUE(label_first.ok()) << label_first.error;
  EXPECT_EQ(TrimmedRow(label_first.final_screen(), 1), "three");
}

TEST(EmbeddedCommands, BytesThatNameNoCommand) {
  struct Case {
    const char* document;
    const char* row1;
  };
  for (const Case& c : {Case{"a~/sb\n", "ab"}, Case{"a~/\nnext\n", "a"}, Case{"a~/~1Fb\n", "a1Fb"},
                        Case{"a~/#b\n", "ab"}}) {
    const testing::Played played = PlayText(c.document, "");
    ASSERT_TRUE(played.ok()) << played.error;
    EXPECT_EQ(TrimmedRow(played.final_screen(), 1), c.row1) << c.document;
  }
}

TEST(EmbeddedCommands, EmptySearchMovesDownOneLinePerRedraw) {
  RedrawCounter counter;
  const testing::Played played = PlayText(LinesWith(60, 4, "~/{}"), "", counter.options());
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(StatusRow(played.final_screen()) - 1, 5);
  EXPECT_EQ(counter.redraws, 1 + 5);
}

TEST(EmbeddedCommands, SearchTakesTheFirst63Characters) {
  const std::string text63 = std::string(62, 'q') + "r";
  std::string document =
      "~/{" + text63 + "STOP}\n" + NumberedLines(30) + text63 + " here\n" + NumberedLines(30);
  const testing::Played played = PlayText(document, "");
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), text63 + " here");
}

TEST(EmbeddedCommands, KeyboardLock) {
  const std::string document = "~/Plocked\n" + NumberedLines(60) + "~#1one\n" + NumberedLines(30);
  const testing::Played played = PlayText(document, "PgDn Down End \"t\" dump S F1");
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(StatusRow(played.screen(0)), 1);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "one");
  // S switched to direct output even while locked: the cursor stays on row 23.
  EXPECT_EQ(played.final_screen().cursor_row, 23);
  const testing::Played esc = PlayText(document, "PgDn Esc");
  EXPECT_TRUE(esc.last().ended);
}

TEST(EmbeddedCommands, UnlockAndHiddenText) {
  const testing::Played played =
      PlayText("~/P~/Rfree ~/Ohidden~/N shown\n" + NumberedLines(60), "");
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(Row(played.final_screen(), 1).substr(0, 18), "free        shown ");
  const testing::Played paged = PlayText("~/P~/R\n" + NumberedLines(60), "PgDn");
  EXPECT_EQ(StatusRow(paged.final_screen()), 24);
}

TEST(EmbeddedCommands, ScrollUpReadWhileScrollingDown) {
  // "~/B" on line 40 comes in at the bottom while scrolling down: scrolling turns round.
  std::string document = LinesWith(80, 40, "~/B");
  const testing::Played played = PlayText(document, "Ctrl-S wait:400 dump wait:400");
  ASSERT_TRUE(played.ok()) << played.error;
  // It has come back up to the top, where an upward scroll requested by B keeps restarting.
  EXPECT_EQ(StatusRow(played.final_screen()), 1);
}

TEST(EmbeddedCommands, RunsACommandThenGoesToTheTop) {
  std::string document =
      NumberedLines(40) + "~/X{echo hello from the command}\n" + NumberedLines(10, "More ");
  const testing::Played played = PlayText(document, "PgDn dump Space");
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_EQ(TrimmedRow(played.screen(0), 0), "hello from the command");
  // echo ends its line, and the message's own CR LF starts the next one.
  EXPECT_EQ(TrimmedRow(played.screen(0), 1), "");
  EXPECT_EQ(TrimmedRow(played.screen(0), 2), "Press any key to continue.......");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Line 0");
  EXPECT_FALSE(played.last().ended);
}

// The restart cycles that would otherwise never end: each leaves the viewer reading keys, and Esc
// ends it.
TEST(EmbeddedCommands, RestartsThatComeBackToTheSameViewEnd) {
  struct Case {
    const char* name;
    std::string document;
    int top_line;
  };
  const Case cases[] = {
      {"U at the top", LinesWith(60, 3, "~/U"), 0},
      {"D when the document fits", LinesWith(10, 3, "~/D"), 0},
      {"D on the last page", LinesWith(30, 29, "~/D"), 0},
      {"T at the top", LinesWith(60, 3, "~/T"), 0},
      {"search found in its own line", LinesWith(60, 0, "~/{needle}"), 0},
      {"X on the first page", LinesWith(60, 3, "~/X{echo x}"), 0},
      {"two searches sending each other back and forth",
       "~/{beta}alpha\n" + NumberedLines(40) + "~/{alpha}beta\n" + NumberedLines(40), -1},
  };
  for (const Case& c : cases) {
    const testing::Played waiting = PlayText(c.document, "Space dump");
    ASSERT_TRUE(waiting.ok()) << c.name << ": " << waiting.error;
    EXPECT_FALSE(waiting.last().ended) << c.name;
    if (c.top_line >= 0) {
      EXPECT_EQ(StatusRow(waiting.final_screen()) - 1, c.top_line) << c.name;
    }
    const testing::Played esc = PlayText(c.document, "Space Esc");
    ASSERT_TRUE(esc.ok()) << c.name << ": " << esc.error;
    EXPECT_TRUE(esc.last().ended) << c.name;
  }
}

TEST(EmbeddedCommands, LongChainOfRestartsRunsInConstantStack) {
  // Every line begins with an empty search: each redraw moves the view down one line, 7,000
  // restarts in a row, to the end.
  constexpr int kLines = 7000;
  std::string document;
  for (int k = 0; k < kLines; ++k) {
    document += "~/{}\n";
  }
  uintptr_t deepest_early = UINTPTR_MAX, deepest_late = UINTPTR_MAX;
  int calls = 0;
  hosts::PlayOptions options;
  options.trace = [&](uint8_t, const platform::Registers&) {
    const int here = 0;
    const auto sp = reinterpret_cast<uintptr_t>(&here);
    ++calls;
    uintptr_t& deepest = calls < 10000 ? deepest_early : deepest_late;
    deepest = std::min(deepest, sp);
  };
  const testing::Played played = PlayImage(testing::MakeImage(document), "", options);
  ASSERT_TRUE(played.ok()) << played.error;
  EXPECT_FALSE(played.last().ended);
  EXPECT_EQ(StatusRow(played.final_screen()), (kLines + 1) % 10000);
  // A restart that kept its caller's frames would have grown the stack by kilobytes per
  // hundred restarts; the deepest call late in the chain is no deeper than early on.
  EXPECT_LE(deepest_early - std::min(deepest_early, deepest_late), 512u);
}

}  // namespace
}  // namespace docshow::render
