/*
 * Pins down the exact text, tilde codes included, that ConvertMarkdown makes from small inputs,
 * along with its source places, notes and errors. Several tests are tables of cases run through
 * Convert, and they compare whole lines, so one changed space or colour code shows up. The choice
 * of sections is tested on its own, on bare lists of heading levels given to SectionHeadings; the
 * heading and contents menu tests then check its effect in the made text.
 */
#include "hosts/markdown/markdown.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hosts/markdown/contents.h"
#include "test_support/assert_ok.h"
#include "test_support/text_bytes.h"

namespace docshow::markdown {
namespace {

using docshow::testing::Bytes;
using docshow::testing::Lines;

// A failed conversion is reported by EXPECT_OK, and the ok() test then keeps the missing value
// from being read: the caller goes on with an empty document.
MarkdownDocument Convert(std::string_view markdown, const MarkdownOptions& options = {}) {
  Result<MarkdownDocument> made = ConvertMarkdown(Bytes(markdown), options);
  EXPECT_OK(made);
  return made.ok() ? std::move(*made) : MarkdownDocument{};
}

// The made lines in the default theme: ~17 the page, ~1F strong, ~1B emphasis, ~18
// strikethrough, ~1A code, ~13 addresses and frames, ~30 a first-level heading's bar, ~1E, ~1D
// and ~1F the lower headings. Cases without headings have no contents menu.
struct LayoutCase {
  std::string_view name;
  std::string markdown;
  std::vector<std::string> lines;
  // Cases about the line's edge set 40, so that short inputs reach it.
  int width = kDefaultWidth;
};

TEST(MarkdownTest, LaysOutEachConstruct) {
  const std::string bar_end(60, ' ');
  const LayoutCase cases[] = {
      {"a paragraph wraps at word boundaries; a word longer than the line is broken",
       "A paragraph long enough to be wrapped at forty columns, with\n"
       "averyveryverylongwordthatfitsnolineatallreally in it.",
       {"~17A paragraph long enough to be wrapped at", "~17forty columns, with",
        "~17averyveryverylongwordthatfitsnolineatall", "~17really in it."},
       40},
      {"soft breaks are spaces, hard breaks end the line",
       "one\ntwo  \nthree\\\nfour",
       {"~17one two", "~17three", "~17four"}},
      {"emphasis, strong emphasis, strikethrough and inline code in their colours",
       "a *b* **c** ~~d~~ `e *f*` ***g***",
       {"~17a ~1Bb~17 ~1Fc~17 ~18d~17 ~1Ae *f*~17 ~1Fg~17"}},
      {"inline code is not broken at its spaces",
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx `a b c d e f g h`",
       {"~17xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "~1Aa b c d e f g h~17"},
       40},
      {"a tilde is written so that it shows", "~ and a~~b", {"~17~~ and a~~~~b"}},
      {"links: text and address; an autolink once; an image by its description",
       "[docs](https://x.org/d) <https://x.org> <me@x.org> ![logo](l.png) "
       "[![CI](b.svg)](https://ci)",
       {"~17docs ~13<https://x.org/d>~17 ~13https://x.org~17 ~13me@x.org~17 [logo] [CI] "
        "~13<https://ci>~17"}},
      {"bullets, with nested lists indented under their item's text",
       "- one\n- two\n  - nested\n    - deeper\n",
       {"~17• one", "~17• two", "~17  ∙ nested", "~17    - deeper"}},
      {"numbered lists count from their start, the text in one column",
       "8. eight\n9. nine\n10. ten\n\n1) x",
       {"~178.  eight", "~179.  nine", "~1710. ten", "", "~171) x"}},
      {"a loose list keeps a blank line between items; item text wraps under itself",
       "- first item with more words than fit\n\n- second",
       {"~17• first item with more words than fit", "", "~17• second"},
       40},
      {"a block quote with its bar, blank lines inside it included",
       "> quoted\n>\n> more",
       {"~17~13│ ~17quoted", "~13│~17", "~13│ ~17more"}},
      {"a fenced code block is verbatim, tabs expanded, never wrapped",
       "```sh\nmake\tall  *x*\n" + std::string(50, 'c') + "\n```",
       {"~17~1A  make    all  *x*~17", "~1A  " + std::string(50, 'c') + "~17"},
       40},
      {"an empty code block shows nothing, one the file's end closes too",
       "a\n\n```\n```\n\nb\n\n```",
       {"~17a", "", "~17b"}},
      {"an indented code block", "    code\n      more", {"~17~1A  code~17", "~1A    more~17"}},
      {"a thematic break is a line across the page",
       "a\n\n***\n\nb",
       {"~17a", "", "~13" + std::string(), "", "~17b"}},
      {"a table with box characters, columns sized to their content and aligned",
       "| a | bb | c |\n|---|:--:|--:|\n| long | x | 1 |\n",
       {"~17~13┌──────┬────┬───┐~17", "~13│~17 ~1Fa~17    ~13│~17 ~1Fbb~17 ~13│~17 ~1Fc~17 ~13│~17",
        "~13├──────┼────┼───┤~17", "~13│~17 long ~13│~17 x  ~13│~17 1 ~13│~17",
        "~13└──────┴────┴───┘~17"}},
      {"HTML is left out, and leaves no gap",
       "a <b>bold</b> c\n\n<div>\nblock\n</div>\n\nd",
       {"~17a bold c", "", "~17d"}},
  };
  for (const LayoutCase& test : cases) {
    MarkdownOptions options;
    options.width = test.width;
    std::vector<std::string> lines = Lines(Convert(test.markdown, options).text);
    std::vector<std::string> expected = test.lines;
    for (std::string& line : expected) {
      // A bare "~13" in a case stands for the thematic break and grows to the code, 80 line
      // characters and the return to ~17. The 80 is fixed, so a case with a break has to keep the
      // default width. Frame lines such as "~13│~17" are longer and stay as they are.
      if (line == "~13") {
        line = "~13";
        for (int k = 0; k < 80; ++k) {
          line += "─";
        }
        line += "~17";
      }
    }
    EXPECT_EQ(lines, expected) << test.name;
  }
}

// Under a single first-level heading the second level makes the sections, so Two gets a menu row
// and the label ~#1, while Three and Four get only their colours. The bar is " Title x", 8
// characters, and 79 - 8 = 71 spaces: 79 columns between the codes.
TEST(MarkdownTest, HeadingsInTheirLevelsColoursTheFirstLevelAsABar) {
  const MarkdownDocument made = Convert("# Title *x*\n\n## Two\n\n### Three\n\n#### Four");
  const std::vector<std::string> lines = Lines(made.text);
  const std::vector<std::string> expected = {
      "~17~/F{Esc=Quit,F1=Section,Home=Contents,F=Find,C=Cont,T=Write}~1EContents~17",
      "",
      "~17  ~1EF1~17  Two",
      "",
      "~30 Title x" + std::string(79 - 8, ' ') + "~17",
      "",
      "~#1~1ETwo~17",
      "",
      "~1DThree~17",
      "",
      "~1FFour~17",
  };
  EXPECT_EQ(lines, expected);
  // The title is plain text, without the asterisks, codes or padding.
  EXPECT_EQ(made.title, "Title x");
}

TEST(MarkdownTest, ThemesAndWidthsAreChecked) {
  EXPECT_EQ(ThemeNames().front(), "blue");
  for (std::string_view theme : ThemeNames()) {
    MarkdownOptions options;
    options.theme = theme;
    EXPECT_TRUE(ConvertMarkdown(Bytes("text"), options).ok()) << theme;
  }
  MarkdownOptions light;
  light.theme = "light";
  // The return after strong text follows the theme too: ~70 here, where blue has ~17.
  EXPECT_EQ(Lines(Convert("a **b**", light).text), std::vector<std::string>{"~70a ~71b~70"});

  // One option is bad at a time: an unknown theme, then widths one below kMinWidth and one above
  // kMaxWidth. The first pair is spelled out so that the braced ones take its type.
  for (const auto& [theme, width] : {std::pair{"pink", 80}, {"blue", 39}, {"blue", 256}}) {
    MarkdownOptions options;
    options.theme = theme;
    options.width = width;
    EXPECT_FALSE(ConvertMarkdown(Bytes("text"), options).ok()) << theme << " " << width;
  }
}

// The Markdown place of character `column` (from 0) of made line `line`.
codes::SourcePosition PlaceOf(const MarkdownDocument& made, size_t line, size_t column) {
  return made.positions.At(line, column);
}

// Made columns count the characters of codes too. "ab *cd*" becomes a line that begins "~17ab
// ~1Bcd", where column 7 falls inside ~1B and so gives the place of the c it colours, source
// column 5. In the code block, two codes and the indent fill columns 0 to 7 and the tab's eight
// spaces 8 to 15, so 11 gives the tab and 16 the c after it.
TEST(MarkdownTest, MadeCharactersMapToTheirMarkdownPlaces) {
  const struct {
    std::string_view markdown;
    size_t line;
    size_t column;
    codes::SourcePosition expected;
  } cases[] = {
      {"ab *cd*", 0, 7, {1, 5}},               // the 'c' after "~17ab ~1B"
      {"x\n\n- é *it*", 2, 9, {3, 6}},         // "~17• é ~1B" then 'i' at column 6
      {"```\n\tcode\n```", 0, 11, {2, 1}},     // a space the tab became
      {"```\n\tcode\n```", 0, 16, {2, 2}},     // after the tab's spaces: 'c'
      {"| a |\n|---|\n| bc |", 3, 8, {3, 3}},  // "~13│~17 " then 'b'
  };
  for (const auto& test : cases) {
    const MarkdownDocument made = Convert(test.markdown);
    EXPECT_EQ(PlaceOf(made, test.line, test.column), test.expected)
        << test.markdown << " " << test.line << ":" << test.column;
  }
}

// The three-line block gives one note, at its first line; the inline tag gives one at its own
// column, 6, after "more ".
TEST(MarkdownTest, NotesSayWhereHtmlWasLeftOut) {
  const MarkdownDocument made = Convert("text\n\n<div>\nx\n</div>\n\nmore <br> here");
  ASSERT_EQ(made.notes.size(), 2u);
  EXPECT_EQ(made.notes[0].position, (codes::SourcePosition{3, 1}));
  EXPECT_EQ(made.notes[1].position, (codes::SourcePosition{7, 6}));
  EXPECT_NE(made.notes[1].message.find("'<br>'"), std::string::npos) << made.notes[1].message;
}

// The expected numbers are indexes into levels, not levels: {1, 3, 3} gives {1, 2}, the two
// third-level headings. A title with no other heading is itself the section, so {1} gives {0}.
TEST(MarkdownTest, SectionsAreTheTopLevelOrTheSecondUnderOneTitle) {
  const struct {
    std::vector<int> levels;
    std::vector<size_t> sections;
  } cases[] = {
      {{}, {}},
      {{1}, {0}},
      {{1, 2, 2, 3, 2}, {1, 2, 4}},  // one title: its subheadings
      {{1, 3, 3}, {1, 2}},           // the next level there is
      {{1, 2, 1, 2}, {0, 2}},        // several top headings
      {{2, 2, 3}, {0, 1}},
      {{2, 1, 2}, {0, 2}},  // a title after the first heading still is one
  };
  for (const auto& test : cases) {
    EXPECT_EQ(SectionHeadings(test.levels), test.sections) << test.levels.size();
  }
}

// A document of `count` sections under one title.
std::string Sections(int count) {
  std::string markdown = "# Title\n";
  for (int k = 1; k <= count; ++k) {
    markdown += "\n## Part " + std::to_string(k) + "\n\nText " + std::to_string(k) + ".\n";
  }
  return markdown;
}

// Keys are padded to the widest one in the menu: two spaces follow F1 when it is alone, three once
// F10 is listed, so the names line up. With 12 sections the last row counts the 12 - 10 = 2
// without a key.
TEST(MarkdownTest, TheContentsMenuListsUpToTenSectionsWithTheirKeys) {
  const struct {
    int sections;
    std::string help;
    std::vector<std::string> menu;  // the lines after "Contents" and the blank line
  } cases[] = {
      {0, "", {}},
      {1, "F1=Section", {"~17  ~1EF1~17  Part 1"}},
      {10,
       "F1-F10=Sections",
       {"~17  ~1EF1~17   Part 1", "~17  ~1EF2~17   Part 2", "~17  ~1EF3~17   Part 3",
        "~17  ~1EF4~17   Part 4", "~17  ~1EF5~17   Part 5", "~17  ~1EF6~17   Part 6",
        "~17  ~1EF7~17   Part 7", "~17  ~1EF8~17   Part 8", "~17  ~1EF9~17   Part 9",
        "~17  ~1EF10~17  Part 10"}},
      {12,
       "F1-F10=Sections",
       {"~17  ~1EF1~17   Part 1", "~17  ~1EF2~17   Part 2", "~17  ~1EF3~17   Part 3",
        "~17  ~1EF4~17   Part 4", "~17  ~1EF5~17   Part 5", "~17  ~1EF6~17   Part 6",
        "~17  ~1EF7~17   Part 7", "~17  ~1EF8~17   Part 8", "~17  ~1EF9~17   Part 9",
        "~17  ~1EF10~17  Part 10", "~17  and 2 more sections further on"}},
  };
  for (const auto& test : cases) {
    // Sections(0) would still hold the title, which counts as a section when it stands alone, so
    // the case without a menu needs text without headings.
    if (test.sections == 0) {
      EXPECT_EQ(Lines(Convert("No heading at all.").text),
                std::vector<std::string>{"~17No heading at all."});
      continue;
    }
    const std::vector<std::string> lines = Lines(Convert(Sections(test.sections)).text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "~17~/F{Esc=Quit," + test.help +
                            ",Home=Contents,F=Find,C=Cont,T=Write}~1EContents~17");
    // The fixed entries take 45 characters: 9 for "Esc=Quit," and 36 from ",Home" on. The longest
    // help here has 15, which makes 60, within the limit of 63.
    EXPECT_LE(test.help.size() + 45, 63u);
    // Stops the test before the iterator range below could run past the end of lines.
    ASSERT_GT(lines.size(), test.menu.size() + 3);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 2 + test.menu.size()),
              test.menu)
        << test.sections;
    // Each keyed heading carries its label; the sections beyond F10 none.
    for (int k = 1; k <= test.sections; ++k) {
      const std::string heading = "~1EPart " + std::to_string(k) + "~17";
      // The tenth section's label is ~#0, since 10 % 10 is 0.
      const std::string label = k <= 10 ? "~#" + std::to_string(k % 10) : "";
      // Whole lines are compared, so Part 1 cannot match Part 10, and a label on section 11 would
      // make its search fail.
      EXPECT_NE(std::find(lines.begin(), lines.end(), label + heading), lines.end()) << heading;
    }
  }
}

}  // namespace
}  // namespace docshow::markdown
