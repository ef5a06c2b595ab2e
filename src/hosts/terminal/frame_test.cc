#include "hosts/terminal/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/test_terminal.h"

namespace docshow::hosts {
namespace {

using platform::Cell;
using platform::Screen;
using testing::BlankScreen;
using testing::Put;

GlyphTable AsciiGlyphs() { return MakeGlyphTable(GlyphSet{false, ""}); }
const Palette kPalette = MakePalette(ColourDepth::kSixteen);

std::string Describe(const std::vector<CellRun>& runs) {
  std::string text;
  for (const CellRun& run : runs) {
    text += " (" + std::to_string(run.row) + "," + std::to_string(run.column) + " fg " +
            std::to_string(run.style.foreground) + " bg " + std::to_string(run.style.background) +
            " \"";
    for (char32_t glyph : run.glyphs) {
      text += glyph < 0x80 ? static_cast<char>(glyph) : '#';
    }
    text += "\")";
  }
  return text.empty() ? " (none)" : text;
}

TEST(FrameTest, ShowsGlyphsInTheirStyles) {
  Screen screen = BlankScreen(0x1F);
  Put(screen, 0, 0, "Title", 0x70);
  Put(screen, 3, 10, "secret", 0x11);  // blue on blue
  const Frame frame = BuildFrame(screen, AsciiGlyphs(), kPalette);
  EXPECT_EQ(frame.at(0, 0), (TerminalCell{U'T', CellStyle{0, 7}}));
  EXPECT_EQ(frame.at(1, 0), (TerminalCell{U' ', CellStyle{15, 4}}));
  EXPECT_EQ(frame.at(3, 10).glyph, U' ') << "text in its background colour is not shown";

  screen.mode = 7;
  Put(screen, 5, 0, "x", 0x00);
  const Frame mono = BuildFrame(screen, AsciiGlyphs(), kPalette);
  EXPECT_EQ(mono.at(0, 0), (TerminalCell{U'T', CellStyle{0, 7}})) << "70h is reverse";
  EXPECT_EQ(mono.at(1, 0).style, (CellStyle{15, 0})) << "1Fh is intense on a monochrome display";
  EXPECT_EQ(mono.at(5, 0).glyph, U' ') << "00h is blank on a monochrome display";
}

TEST(FrameTest, SendsOnlyWhatChanged) {
  const GlyphTable glyphs = AsciiGlyphs();
  const Screen base = BlankScreen(0x1F);
  const Frame shown = BuildFrame(base, glyphs, kPalette);
  const CellStyle text{15, 4};
  const CellStyle bar{0, 7};
  struct Case {
    const char* name;
    void (*change)(Screen&);
    std::vector<CellRun> expected;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Screen&) {}, {}},
      {"one cell", [](Screen& s) { Put(s, 3, 5, "A", 0x1F); }, {{3, 5, text, U"A"}}},
      {"a word", [](Screen& s) { Put(s, 3, 5, "Word", 0x1F); }, {{3, 5, text, U"Word"}}},
      {"a style change inside a word",
       [](Screen& s) {
         Put(s, 3, 5, "ab", 0x1F);
         Put(s, 3, 7, "cd", 0x70);
       },
       {{3, 5, text, U"ab"}, {3, 7, bar, U"cd"}}},
      {"a style change alone", [](Screen& s) { Put(s, 10, 0, " ", 0x70); }, {{10, 0, bar, U" "}}},
      {"an unchanged cell splits the run",
       [](Screen& s) {
         Put(s, 3, 5, "a", 0x1F);
         Put(s, 3, 7, "b", 0x1F);
       },
       {{3, 5, text, U"a"}, {3, 7, text, U"b"}}},
      {"a run does not wrap to the next row",
       [](Screen& s) {
         Put(s, 3, 79, "a", 0x1F);
         Put(s, 4, 0, "b", 0x1F);
       },
       {{3, 79, text, U"a"}, {4, 0, text, U"b"}}},
      {"the last cell of the screen",
       [](Screen& s) { Put(s, 24, 79, "z", 0x70); },
       {{24, 79, bar, U"z"}}},
  };
  for (const Case& test : cases) {
    Screen screen = base;
    test.change(screen);
    const std::vector<CellRun> runs = DiffFrames(&shown, BuildFrame(screen, glyphs, kPalette));
    EXPECT_EQ(runs, test.expected)
        << test.name << ": got" << Describe(runs) << ", want" << Describe(test.expected);
  }
}

TEST(FrameTest, SendsEveryCellWhenTheTerminalIsUnknown) {
  Screen screen = BlankScreen(0x1F);
  Put(screen, 0, 0, std::string(80, '='), 0x70);
  const std::vector<CellRun> runs =
      DiffFrames(nullptr, BuildFrame(screen, AsciiGlyphs(), kPalette));
  ASSERT_EQ(runs.size(), 25u) << "one run a row when a row has one style:" << Describe(runs);
  for (const CellRun& run : runs) {
    EXPECT_EQ(run.column, 0);
    EXPECT_EQ(run.glyphs.size(), 80u) << "row " << run.row;
  }
  EXPECT_EQ(runs[0].glyphs, std::u32string(80, U'='));
  EXPECT_EQ(runs[0].style, (CellStyle{0, 7}));
}

}  // namespace
}  // namespace docshow::hosts
