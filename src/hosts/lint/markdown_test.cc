// Markdown made into documents: lint at the Markdown's own places, make's refusals, and README
// files that ship in Debian packages, which must lint clean and whose function keys must reach
// their sections through the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hosts/lint/load_document.h"
#include "test_support/assert_ok.h"
#include "test_support/command_test.h"
#include "testing/viewer_kit.h"

namespace docshow::lint {
namespace {

using docshow::testing::Played;
using docshow::testing::PlayImage;
using docshow::testing::TrimmedRow;
using testing::CommandTest;
using testing::Outcome;

class MarkdownCommandTest : public CommandTest {};

TEST_F(MarkdownCommandTest, LintReportsAtTheMarkdownsPlaces) {
  // The long line is indented code inside the list item: two of its six spaces belong to the item,
  // so the document's line is 4 + 90 = 94 columns wide. Its column 81, the first past the edge, is
  // therefore column 83 of the Markdown.
  Write("NOTES.md", "# Notes\n\nSome *text* with <b>HTML</b>.\n\n- item\n\n      " +
                        std::string(90, 'x') + "\n\n<div>\ndropped\n</div>\n");
  const Outcome lint = Docshow("lint NOTES.md --no-caret");
  EXPECT_EQ(lint.exit_code, 0) << lint.err;  // notes only
  EXPECT_EQ(lint.out,
            "NOTES.md:3:18: note: inline HTML '<b>' is left out: the document shows no HTML "
            "[-Wconversion]\n"
            "NOTES.md:3:25: note: inline HTML '</b>' is left out: the document shows no HTML "
            "[-Wconversion]\n"
            "NOTES.md:7:83: note: the line is 94 columns wide: the reader must move sideways to "
            "see past column 80 [-Wwide-line]\n"
            "NOTES.md:9:1: note: an HTML block is left out: the document shows no HTML "
            "[-Wconversion]\n");

  // A character without a PC glyph stops make at its place in the Markdown.
  Write("SMILE.md", "# Hi\n\nA smile: \xF0\x9F\x99\x82 here.\n");
  const Outcome lint_smile = Docshow("lint SMILE.md");
  EXPECT_EQ(lint_smile.exit_code, 1);
  // rfind with position 0 matches only at the very start, which leaves room for the caret lines
  // after the message. Lint's report is read from standard output, make's from standard error.
  EXPECT_EQ(lint_smile.out.rfind("SMILE.md:3:10: error: U+1F642", 0), 0u) << lint_smile.out;
  const Outcome make_smile = Docshow("make SMILE.md -o SMILE.EXE");
  EXPECT_EQ(make_smile.exit_code, 1);
  EXPECT_EQ(make_smile.err.rfind("SMILE.md:3:10: error: U+1F642", 0), 0u) << make_smile.err;
}

TEST_F(MarkdownCommandTest, MakeChoosesMarkdownByNameOrFromAndTakesWidthAndTheme) {
  const std::string paragraph = "word " + std::string(200, 'w') + "\n";
  std::string words;
  for (int k = 0; k < 40; ++k) {
    // word0 to word9 take 6 characters each with their space and the later words 7, so spaces
    // stand at 59, 66, 73, 80 and so on.
    words += "word" + std::to_string(k) + " ";
  }
  Write("a.md", words + "\n");
  Write("a.txt", words + "\n");
  const struct {
    std::string args;
    std::string first_line;  // of the extracted text
  } cases[] = {
      {"make a.md -o A.EXE", "~17" + words.substr(0, words.rfind(' ', 80))},
      {"make a.txt -o A.EXE", words},
      {"make a.txt --from markdown -o A.EXE", "~17" + words.substr(0, words.rfind(' ', 80))},
      {"make a.md --width 120 -o A.EXE", "~17" + words.substr(0, words.rfind(' ', 120))},
      {"make a.md --theme mono --width 40 -o A.EXE", "~07" + words.substr(0, words.rfind(' ', 40))},
  };
  for (const auto& test : cases) {
    const Outcome made = Docshow(test.args);
    // All cases write the same A.EXE, so a failed make must end the test here, or extract would
    // read the image of the case before.
    ASSERT_EQ(made.exit_code, 0) << test.args << ": " << made.err;
    const Outcome extracted = Docshow("extract A.EXE");
    EXPECT_EQ(extracted.out.substr(0, extracted.out.find('\n')), test.first_line) << test.args;
  }
  // Exit code 2 marks a bad option, where a document that can't be made gives 1. Width 39 is just
  // below the 40 accepted above.
  EXPECT_EQ(Docshow("make a.md --theme pink -o A.EXE").exit_code, 2);
  EXPECT_EQ(Docshow("make a.md --width 39 -o A.EXE").exit_code, 2);
}

TEST_F(MarkdownCommandTest, TooLongIsRefusedWithTheLastLineThatFits) {
  std::string markdown = "# Long\n\n";
  for (int k = 0; k < 3000; ++k) {
    markdown += "Paragraph " + std::to_string(k) + " of the long document.\n\n";
  }
  Write("LONG.md", markdown);
  const Outcome made = Docshow("make LONG.md -o LONG.EXE");
  ASSERT_EQ(made.exit_code, 1);
  const std::string marker = "it holds LONG.md up to line ";
  const size_t at = made.err.find(marker);
  ASSERT_NE(at, std::string::npos) << made.err;
  EXPECT_NE(made.err.find("a larger --width makes fewer lines, or split the file"),
            std::string::npos)
      << made.err;
  const int last = std::stoi(made.err.substr(at + marker.size()));
  // The file cut after that line makes a document; a few paragraphs more do not.
  const auto first_lines = [&](int count) {
    // After each step `end` is just past a newline, so first_lines(1) is "# Long\n". The count
    // must not exceed the lines there are: find would give npos, and npos + 1 wraps to 0, starting
    // over from the top.
    size_t end = 0;
    for (int k = 0; k < count; ++k) {
      end = markdown.find('\n', end) + 1;
    }
    return markdown.substr(0, end);
  };
  Write("FITS.md", first_lines(last));
  EXPECT_EQ(Docshow("make FITS.md -o FITS.EXE").exit_code, 0);
  // Six more lines always hold three paragraphs, whether the cut fell on a paragraph or on a blank
  // line.
  Write("MORE.md", first_lines(last + 6));
  EXPECT_EQ(Docshow("make MORE.md -o MORE.EXE").exit_code, 1);
}

// The document `path` makes, as lint loads it, with every finding it has.
struct Loaded {
  std::vector<uint8_t> image;
  std::vector<std::string> findings;
};
Loaded LoadMarkdown(const std::string& path) {
  prepare::TextOptions options;
  options.text_path = path;
  std::string failure;
  std::optional<LoadedDocument> loaded = LoadDocument(options, failure);
  // ASSERT_TRUE can't be used in a function that returns a value, so a failed load is recorded
  // here and gives an empty image, which the caller has to check for.
  EXPECT_TRUE(loaded) << failure;
  if (!loaded) {
    return {};
  }
  Loaded out{loaded->document.image, {}};
  // Errors that would stop make join lint's findings in one list, so an empty list rules out both.
  for (const Finding& finding : loaded->errors) {
    out.findings.push_back(FormatFinding(path, finding));
  }
  for (const Finding& finding : LintDocument(loaded->document)) {
    out.findings.push_back(FormatFinding(path, finding));
  }
  return out;
}

// The sections the contents menu of the first screen lists, by its rows "  F1  Name".
std::vector<std::string> MenuSections(const platform::Screen& screen) {
  std::vector<std::string> sections;
  // Ten rows, one for each of F1 to F10.
  for (int row = 3; row <= 12; ++row) {
    const std::string text = TrimmedRow(screen, row);
    // The key looked for follows from the names found so far, so the list ends at the first row
    // out of sequence. The space at its end keeps "F1" from matching "F10".
    const std::string key = "  F" + std::to_string(sections.size() + 1) + " ";
    if (text.rfind(key, 0) != 0) {
      break;
    }
    sections.push_back(text.substr(text.find_first_not_of(' ', key.size())));
  }
  return sections;
}

// Presses F1..F10 from the first screen; each section's heading must then be on row 1.
void ExpectKeysReachTheirSections(const std::vector<uint8_t>& image, size_t expected_sections,
                                  const std::string& name) {
  // Two sections give "dump F1 dump F2 dump": screen 0 is the menu and screen k + 1 the one after
  // the key of sections[k]. Each key after F1 is pressed on the page that the key before it
  // brought.
  std::string script = "dump";
  for (size_t key = 1; key <= expected_sections; ++key) {
    script += " F" + std::to_string(key) + " dump";
  }
  const Played played = PlayImage(image, script);
  ASSERT_OK(played) << name;
  const std::vector<std::string> sections = MenuSections(played.screen(0));
  // The loop below relies on this: with equal sizes there is a dumped screen for each section. A
  // failure leaves only this helper, and the calling test goes on.
  ASSERT_EQ(sections.size(), expected_sections) << name;
  for (size_t k = 0; k < sections.size(); ++k) {
    EXPECT_EQ(TrimmedRow(played.screen(k + 1), 1).find(sections[k]), 0u)
        << name << " F" << k + 1 << ": " << TrimmedRow(played.screen(k + 1), 1);
  }
}

TEST(MarkdownDocumentTest, DebianReadmesLintCleanAndTheirKeysReachTheirSections) {
  // From the packages scripts/setup installs, read where they are installed.
  const struct {
    const char* path;
    size_t sections;
  } readmes[] = {
      {"/usr/share/doc/emscripten/README.md", 2},  // setext headings of the second level
      {"/usr/share/doc/psmisc/README.md", 4},      // one title, its subheadings the sections
      {"/usr/share/doc/python3-yaml/README.md", 4},
  };
  for (const auto& readme : readmes) {
    ASSERT_TRUE(std::filesystem::exists(readme.path))
        << readme.path << " is missing: scripts/setup installs its package";
    const Loaded loaded = LoadMarkdown(readme.path);
    EXPECT_EQ(loaded.findings, std::vector<std::string>{}) << readme.path;
    // LoadMarkdown gives an empty image when loading fails, and there is then nothing to play.
    ASSERT_FALSE(loaded.image.empty()) << readme.path;
    ExpectKeysReachTheirSections(loaded.image, readme.sections, readme.path);
  }
}

TEST_F(MarkdownCommandTest, TheKeysReachTenSectionsOfTwelve) {
  std::string markdown = "# Title\n";
  for (int k = 1; k <= 12; ++k) {
    // Part k has k + 1 blank lines between its heading and its text, so part 3 has four. Markdown
    // takes such a run as a single break, so the places in the file drift away from those in the
    // document.
    markdown += "\n## Part " + std::to_string(k) + "\n\n" +
                std::string(static_cast<size_t>(k), '\n') + "Text of part " + std::to_string(k) +
                ".\n";
  }
  Write("TWELVE.md", markdown);
  const Loaded loaded = LoadMarkdown(Path("TWELVE.md"));
  EXPECT_EQ(loaded.findings, std::vector<std::string>{});
  // Twelve parts are more than the function keys can serve, and the check above wants no finding
  // for that. Ten is also the most that MenuSections can return.
  ExpectKeysReachTheirSections(loaded.image, 10, "TWELVE.md");
}

}  // namespace
}  // namespace docshow::lint
