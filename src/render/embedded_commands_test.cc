// Embedded commands as documents use them, played through the viewer.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "screen/screen.h"
#include "test_support/assert_ok.h"
#include "testing/row_cases.h"
#include "testing/viewer_kit.h"

namespace docshow::render {
namespace {

using testing::NumberedLines;
using testing::PlayImage;
using testing::PlayText;
using testing::Row;
using testing::StatusCol;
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

// `text` with "~/U" at the start of line `at` of LinesWith's numbered lines.
std::string WithUpAt(int at, std::string text) {
  return text.insert(text.find("Line " + std::to_string(at) + "\n"), "~/U");
}

// `count` numbered lines with a code at the start of each of some lines.
std::string LinesWithCodes(int count, std::initializer_list<std::pair<int, std::string>> codes) {
  std::string text = NumberedLines(count);
  for (auto it = std::rbegin(codes); it != std::rend(codes); ++it) {
    text.insert(text.find("Line " + std::to_string(it->first) + "\n"), it->second);
  }
  return text;
}

// Counts full redraws.
struct RedrawCounter {
  int redraws = 0;
  hosts::PlayOptions options() {
    hosts::PlayOptions o;
    o.trace = [this](uint8_t vector, const platform::Registers& regs) {
      redraws += screen::StartsFullRedraw(vector, regs);
    };
    return o;
  }
};

TEST(EmbeddedCommands, UpRepeatsUntilItsLineLeavesTheScreen) {
  // Line 109 holds "~/U"; going to line 101 puts it on row 10.
  RedrawCounter counter;
  const testing::Played played =
      PlayText(LinesWith(200, 109, "~/U"), "N \"101\" Enter", counter.options());
  ASSERT_OK(played);
  EXPECT_EQ(StatusRow(played.final_screen()) - 1, 86);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "Line 108");
  // The first screen, the screen at 100, and one per U.
  EXPECT_EQ(counter.redraws, 1 + 1 + 14);
}

TEST(EmbeddedCommands, DownOnTheTopRowMovesOnce) {
  RedrawCounter counter;
  const testing::Played played =
      PlayText(LinesWith(200, 100, "~/D"), "N \"101\" Enter", counter.options());
  ASSERT_OK(played);
  EXPECT_EQ(StatusRow(played.final_screen()) - 1, 101);
  EXPECT_EQ(counter.redraws, 1 + 1 + 1);
}

TEST(EmbeddedCommands, DownBringingAnUpLineInEndsWhereItWas) {
  RedrawCounter counter;
  const testing::Played played = PlayText(LinesWith(100, 23, "~/U"), "Down", counter.options());
  ASSERT_OK(played);
  EXPECT_EQ(StatusRow(played.final_screen()), 1);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "Line 22");
  EXPECT_EQ(counter.redraws, 2);  // the first screen, and the full redraw after U
}

TEST(EmbeddedCommands, TitleAndHelpText) {
  const testing::Played title = PlayText("ab~/H{Quick tour}cd\n", "");
  ASSERT_OK(title);
  EXPECT_EQ(Row(title.final_screen(), 0), "Quick tour" + std::string(70, ' '));
  EXPECT_EQ(TrimmedRow(title.final_screen(), 1), "abcd");

  const testing::Played no_brace = PlayText("ab~/Hxcd\n", "dump PgDn");
  ASSERT_OK(no_brace);
  // The 'x' is dropped; the title is blanked in memory and shows blank from the next redraw.
  EXPECT_EQ(TrimmedRow(no_brace.screen(0), 1), "abcd");
  EXPECT_EQ(TrimmedRow(no_brace.screen(0), 0), std::string(38, ' ') + "Test");
  EXPECT_EQ(Row(no_brace.final_screen(), 0), std::string(80, ' '));

  const testing::Played help = PlayText("x~/F{Press F1 for help}y\n", "");
  ASSERT_OK(help);
  EXPECT_EQ(Row(help.final_screen(), 24),
            "Press F1 for help" + std::string(63 - 17, ' ') + "Row=0001,Col=001 ");
  EXPECT_EQ(TrimmedRow(help.final_screen(), 1), "xy");

  // Without a brace the help text is blank from the status update that ends the screen.
  const testing::Played no_help = PlayText("x~/Fyz\n", "");
  ASSERT_OK(no_help);
  EXPECT_EQ(Row(no_help.final_screen(), 24), std::string(63, ' ') + "Row=0001,Col=001 ");
  EXPECT_EQ(TrimmedRow(no_help.final_screen(), 1), "xz");

  // An argument is copied raw: the codes in it are neither shown as codes nor run.
  const testing::Played raw = PlayText("~/H{a~1F~/Qb}c\n", "");
  ASSERT_OK(raw);
  EXPECT_EQ(TrimmedRow(raw.final_screen(), 0), "a~1F~/Qb");
  EXPECT_FALSE(raw.last().ended);
}

TEST(EmbeddedCommands, LongTitleAndHelpTextAreCut) {
  const testing::Played played =
      PlayText("~/H{" + std::string(90, 'T') + "}~/F{" + std::string(70, 'F') + "}after\n", "");
  ASSERT_OK(played);
  EXPECT_EQ(Row(played.final_screen(), 0), std::string(80, 'T'));
  EXPECT_EQ(Row(played.final_screen(), 24).substr(0, 63), std::string(63, 'F'));
  EXPECT_EQ(Row(played.final_screen(), 24).substr(63), "Row=0001,Col=001 ");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "after");
}

TEST(EmbeddedCommands, WaitForAKey) {
  const std::string document = LinesWith(30, 4, "first half~/W second half");
  // Esc ends the program with the rest of the screen unshown.
  const testing::Played esc = PlayText(document, "Esc");
  ASSERT_OK(esc);
  EXPECT_TRUE(esc.last().ended);
  EXPECT_EQ(TrimmedRow(esc.final_screen(), 4), "Line 3");
  EXPECT_EQ(TrimmedRow(esc.final_screen(), 5), "first half");
  EXPECT_EQ(TrimmedRow(esc.final_screen(), 6), "");
  // Another key completes the screen; keys typed ahead before the wait are dropped.
  const testing::Played other = PlayText(document, "[ PgDn PgDn ] dump Space");
  ASSERT_OK(other);
  EXPECT_EQ(TrimmedRow(other.screen(0), 5), "first half");
  EXPECT_EQ(TrimmedRow(other.final_screen(), 5), "first half second halfLine 4");
  EXPECT_EQ(TrimmedRow(other.final_screen(), 23), "Line 22");
  EXPECT_EQ(StatusRow(other.final_screen()), 1);
  EXPECT_FALSE(other.last().ended);
}

TEST(EmbeddedCommands, QuitAfterTheScreen) {
  const testing::Played played = PlayText(LinesWith(30, 2, "~/Qquit here "), "");
  ASSERT_OK(played);
  EXPECT_TRUE(played.last().ended);
  EXPECT_EQ(played.last().exit_code, 0);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 3), "quit here Line 2");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 4), "");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 23), "");
  // The status line was drawn before the end, then row 24 blanked by the exit.
  EXPECT_EQ(Row(played.final_screen(), 24), std::string(80, ' '));
}

TEST(EmbeddedCommands, QuitReadWhileScrollingEndsWhenTheScrollingHandsBack) {
  // The scrolling goes on past the quit line with blank rows, until a key stops it.
  const testing::Played played = PlayText(LinesWith(60, 30, "~/Qbye "), "Ctrl-S wait:200 dump x");
  ASSERT_OK(played);
  const platform::Screen& scrolling = played.screen(0);
  int quit_row = 1;
  while (quit_row < 23 && TrimmedRow(scrolling, quit_row) != "bye Line 30") {
    ++quit_row;
  }
  ASSERT_LT(quit_row, 20) << "the quit line has not scrolled up";
  for (int row = quit_row + 1; row <= 23; ++row) {
    EXPECT_EQ(TrimmedRow(scrolling, row), "") << "row " << row;
  }
  EXPECT_FALSE(played.snapshots.at(0).ended);
  EXPECT_TRUE(played.last().ended);
}

TEST(EmbeddedCommands, RequestsServedInOrder) {
  std::string document = "~/3~/5start\n" + NumberedLines(40) + "~#3three\n" + NumberedLines(40) +
                         "~#5five\n" + NumberedLines(40);
  const testing::Played last_label = PlayText(document, "");
  ASSERT_OK(last_label);
  EXPECT_EQ(TrimmedRow(last_label.final_screen(), 1), "five");

  // A label and a scroll request in one screen: the label wins and the scroll is dropped.
  std::string both = "~/S~/3start\n" + NumberedLines(40) + "~#3three\n" + NumberedLines(40);
  const testing::Played label_first = PlayText(both, "wait:100");
  ASSERT_OK(label_first);
  EXPECT_EQ(TrimmedRow(label_first.final_screen(), 1), "three");
}

TEST(EmbeddedCommands, BytesThatNameNoCommandAndArgumentsEndedByTheLineEnd) {
  struct Case {
    const char* document;
    const char* row1;
    const char* row2;
  };
  for (const Case& c : {
           Case{"a~/sb\nnext\n", "ab", "next"},
           Case{"a~/#b\nnext\n", "ab", "next"},
           // The command's byte is a '~': the code it began is broken, its bytes are text.
           Case{"a~/~1Fb\nnext\n", "a1Fb", "next"},
           // The CR goes as the command's byte, and the line feed still ends the line.
           Case{"a~/\nnext\n", "a", "next"},
           Case{"a~/H{title\nnext\n", "a", "next"},
           Case{"a~/F{help\nnext\n", "a", "next"},
       }) {
    const testing::Played played = PlayText(c.document, "");
    ASSERT_OK(played);
    EXPECT_EQ(TrimmedRow(played.final_screen(), 1), c.row1) << c.document;
    EXPECT_EQ(TrimmedRow(played.final_screen(), 2), c.row2) << c.document;
  }
}

TEST(EmbeddedCommands, EmptySearchMovesDownOneLinePerRedraw) {
  // Empty: no text, a CR right after the brace, or a zero byte first (the field's entry ends at
  // its first empty slot). The line below holds a zero byte, which a search would find.
  for (const std::string& code :
       {std::string("~/{}"), std::string("~/{\n"), std::string("~/{\0x}", 6)}) {
    RedrawCounter counter;
    const std::string document = LinesWith(30, 4, code) + std::string("zero\0\n", 6);
    const testing::Played played = PlayText(document, "", counter.options());
    ASSERT_OK(played);
    EXPECT_EQ(StatusRow(played.final_screen()) - 1, 5) << code;
    EXPECT_EQ(counter.redraws, 1 + 5) << code;
  }
}

TEST(EmbeddedCommands, SearchTakesTheFirst63Characters) {
  const std::string text63 = std::string(62, 'q') + "r";
  std::string document =
      "~/{" + text63 + "SEVENXY}\n" + NumberedLines(30) + text63 + " here\n" + NumberedLines(30);
  const testing::Played played = PlayText(document, "");
  ASSERT_OK(played);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), text63 + " here");
}

TEST(EmbeddedCommands, KeyboardLock) {
  const std::string document = "~/Plocked\n" + NumberedLines(60) + "~#1one\n" + NumberedLines(30);
  const testing::Played played = PlayText(document, "PgDn Down End \"t\" dump S F1");
  ASSERT_OK(played);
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
  ASSERT_OK(played);
  EXPECT_EQ(Row(played.final_screen(), 1).substr(0, 18), "free        shown ");
  const testing::Played paged = PlayText("~/P~/R\n" + NumberedLines(60), "PgDn");
  EXPECT_EQ(StatusRow(paged.final_screen()), 24);

  // The hiding outlasts the redraw that D starts, whose lines hold no "~/N", until a key.
  const testing::Played hidden = PlayText("~/O~/D\n" + NumberedLines(60), "dump Left");
  ASSERT_OK(hidden);
  EXPECT_EQ(StatusRow(hidden.screen(0)), 2);
  EXPECT_EQ(TrimmedRow(hidden.screen(0), 1), "");
  EXPECT_EQ(TrimmedRow(hidden.screen(0), 23), "");
  EXPECT_EQ(TrimmedRow(hidden.final_screen(), 1), "Line 0");
}

TEST(EmbeddedCommands, ScrollUpReadWhileScrollingDown) {
  // "~/B" on line 40 comes in at the bottom while scrolling down: scrolling turns round.
  std::string document = LinesWith(80, 40, "~/B");
  const testing::Played played = PlayText(document, "Ctrl-S wait:400 dump wait:400");
  ASSERT_OK(played);
  // It has come back up to the top, where an upward scroll requested by B keeps restarting.
  EXPECT_EQ(StatusRow(played.final_screen()), 1);
}

TEST(EmbeddedCommands, RunsACommandThenGoesToTheTop) {
  std::string document =
      NumberedLines(40) + "~/X{echo hello from the command}\n" + NumberedLines(10, "More ");
  hosts::PlayOptions options;
  options.commands = platform::CommandPolicy::kAllow;
  const testing::Played played = PlayText(document, "PgDn dump Space", options);
  ASSERT_OK(played);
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
      // Once the D has moved its line off the top, the U comes in at the bottom and moves it back.
      {"U and D sending each other back and forth", WithUpAt(28, LinesWith(80, 5, "~/D")), -1},
      {"a label jump to where the view stands", "~#1~/1 here\n" + NumberedLines(40), 0},
      {"going to the top later, at the top", LinesWith(60, 3, "~/Z"), 0},
  };
  for (const Case& c : cases) {
    const testing::Played waiting = PlayText(c.document, "Space dump");
    ASSERT_OK(waiting) << c.name;
    EXPECT_FALSE(waiting.last().ended) << c.name;
    if (c.top_line >= 0) {
      EXPECT_EQ(StatusRow(waiting.final_screen()) - 1, c.top_line) << c.name;
    }
    const testing::Played esc = PlayText(c.document, "Space Esc");
    ASSERT_OK(esc) << c.name;
    EXPECT_TRUE(esc.last().ended) << c.name;
  }
}

// Chains of restarts that end by themselves run to their end, however their takeovers land:
// at the top, on the view being drawn, or on a line already passed.
TEST(EmbeddedCommands, FiniteChainsRunToTheirEnd) {
  struct Case {
    const char* name;
    std::string document;
    const char* keys;
    std::string row1;   // the final screen's row 1, trimmed (empty: the whole text area blank)
    uint8_t attribute;  // of row 1's first cell and of the blanked cell (23, 79)
    bool ended;
  };
  const Case cases[] = {
      // The quit request stops every line of the restart that follows: the text area ends
      // blank, and the program ends.
      {"a quit request, then T at the top", LinesWithCodes(30, {{0, "~1Ehead"}, {5, "~4F~/Q~/T"}}),
       "", "", 0x1E, true},
      {"a quit request, then a search that finds its own line",
       "~/Q~/{zzq}tail\n" + NumberedLines(30), "", "", 0x1F, true},
      // The pending go-to-top request is served after the takeover has reached the top: a
      // second home restart blanks the text area in the colour line 22 left.
      {"a go-to-top request, then T",
       LinesWithCodes(40, {{0, "plain"}, {22, "~4F"}, {30, "~2E~/Z~/T"}}), "PgDn", "plainLine 0",
       0x4F, false},
      {"a go-to-top request, then a search that lands at the top",
       LinesWithCodes(40, {{0, "plain"}, {22, "~4F"}, {30, "~2E~/Z~/{plain}"}}), "PgDn",
       "plainLine 0", 0x4F, false},
  };
  for (const Case& c : cases) {
    const testing::Played played = PlayText(c.document, c.keys);
    ASSERT_OK(played) << c.name;
    const platform::Screen& screen = played.final_screen();
    EXPECT_EQ(TrimmedRow(screen, 1), c.row1) << c.name;
    // A quit leaves the whole text area blank.
    for (int row = 2; c.row1.empty() && row <= 23; ++row) {
      EXPECT_EQ(TrimmedRow(screen, row), "") << c.name << ", row " << row;
    }
    EXPECT_EQ(testing::AttributeAt(screen, 1, 0), c.attribute) << c.name;
    EXPECT_EQ(testing::AttributeAt(screen, 23, 79), c.attribute) << c.name;
    EXPECT_EQ(played.last().ended, c.ended) << c.name;
  }
}

// Commands run each time a chain reaches them anew: after a label jump back to a line before the
// command run last, and on a line that automatic scrolling brings in again. Row 0 of each
// snapshot shows what ran.
TEST(EmbeddedCommands, CommandsRunWheneverAChainReachesThemAnew) {
  struct Case {
    const char* name;
    std::string document;
    const char* keys;
    std::vector<std::string> outputs;  // row 0 of each snapshot before the last
  };
  const Case cases[] = {
      {"a label jump back to an earlier command",
       LinesWithCodes(80, {{30, "~#4~/X{echo b}"}, {60, "~/4~/X{echo a}"}}),
       "N \"61\" Enter dump Space dump Space",
       {"a", "b"}},
      // Line 0 asks for scrolling down; line 25 runs its command when it comes in at the bottom,
      // and the top page that follows starts the scrolling again.
      {"a line that automatic scrolling brings in again",
       LinesWithCodes(40, {{0, "~/S"}, {25, "~/X{echo again}"}}),
       "wait:200 dump Space wait:200 dump Space",
       {"again", "again"}},
  };
  hosts::PlayOptions options;
  options.commands = platform::CommandPolicy::kAllow;
  for (const Case& c : cases) {
    const testing::Played played = PlayText(c.document, c.keys, options);
    ASSERT_OK(played) << c.name;
    ASSERT_EQ(played.snapshots.size(), c.outputs.size() + 1) << c.name;
    for (size_t k = 0; k < c.outputs.size(); ++k) {
      EXPECT_EQ(TrimmedRow(played.screen(k), 0), c.outputs[k]) << c.name << ", snapshot " << k;
      EXPECT_EQ(TrimmedRow(played.screen(k), 2), "Press any key to continue.......") << c.name;
    }
    EXPECT_FALSE(played.last().ended) << c.name;
  }
}

// A label that is asked for and then lost with the drawing that asked (a command took control)
// is still looked for, and not finding it redraws the screen in full: the text area is blanked
// in the attribute that the screen in between left behind (4Fh; its rows began in another).
TEST(EmbeddedCommands, LabelAskedByAnAbandonedDrawingStillRedraws) {
  const testing::RowCase cases[] = {
      {"the search",
       LinesWithCodes(100, {{5, "~/7~/{target}"}, {50, "target~4F here"}}),
       "",
       1,
       "target hereLine 50",
       {{0, 0x4F}, {79, 0x4F}}},
      {"the top",
       LinesWithCodes(60, {{0, "~1F"}, {10, "~4F"}, {30, "~/7~/T"}}),
       "PgDn",
       1,
       "Line 0",
       {{0, 0x1F}, {79, 0x4F}}},
      {"one line up",
       LinesWithCodes(60, {{10, "~4F"}, {23, "~2E~/7~/U"}}),
       "Down",
       1,
       "Line 0",
       {{0, 0x4F}, {79, 0x4F}}},
      {"one line down",
       LinesWithCodes(60, {{0, "~2E~/7~/D"}, {10, "~4F"}}),
       "",
       1,
       "Line 1",
       {{0, 0x4F}, {79, 0x4F}}},
      {"a command run",
       LinesWithCodes(60, {{10, "~4F"}, {30, "~2E~/7~/X{echo}"}}),
       "PgDn Space",
       1,
       "Line 0",
       {{0, 0x4F}, {79, 0x4F}}},
  };
  testing::ExpectRows(cases);
}

TEST(EmbeddedCommands, LabelChainDenserThanTheLinesRunsToItsEnd) {
  // 41 jumps from label to label, 40 of them within line 0, end on line 1.
  std::string document;
  for (int k = 0; k < 40; ++k) {
    document += "~#1~/1";
  }
  document += "\n~#1 end of chain\nplain\n";
  const testing::Played played = PlayText(document, "");
  ASSERT_OK(played);
  EXPECT_EQ(TrimmedRow(played.final_screen(), 1), " end of chain");
  EXPECT_EQ(TrimmedRow(played.final_screen(), 2), "plain");
  EXPECT_EQ(StatusRow(played.final_screen()), 2);
  EXPECT_EQ(StatusCol(played.final_screen()), 1);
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
  ASSERT_OK(played);
  EXPECT_FALSE(played.last().ended);
  EXPECT_EQ(StatusRow(played.final_screen()), (kLines + 1) % 10000);
  // A restart that kept its caller's frames would have grown the stack by kilobytes per
  // hundred restarts; the deepest call late in the chain is no deeper than early on.
  EXPECT_LE(deepest_early - std::min(deepest_early, deepest_late), 512u);
}

}  // namespace
}  // namespace docshow::render
