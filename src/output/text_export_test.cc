// The T key through the player: the prompt, the file written, and the cases that write nothing.
#include "output/text_export.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "test_support/assert_ok.h"
#include "test_support/temp_folder.h"
#include "testing/viewer_kit.h"

namespace docshow::output {
namespace {

using testing::PlayText;
using testing::TempFolder;
using testing::TrimmedRow;

// A text with what the drawing treats specially: codes, an escaped tilde, a label, a TAB, the
// end-of-file byte and characters of the upper half. The file must hold it as it stands.
const std::string kText =
    "~1EColour ~~ tilde\n"
    "\tTab\x1A and \xB0\xDB\n"
    "~#1Label\n";
const std::string kTextCrLf =
    "~1EColour ~~ tilde\r\n"
    "\tTab\x1A and \xB0\xDB\r\n"
    "~#1Label\r\n";

// Files in memory that also note the name of every create and open, in order.
class NotingFiles : public platform::testing::MemoryFileSystem {
 public:
  std::optional<int> Create(std::string_view name) override {
    calls.push_back("create " + std::string(name));
    return MemoryFileSystem::Create(name);
  }
  std::optional<int> Open(std::string_view name, uint8_t access) override {
    calls.push_back("open " + std::string(name));
    return MemoryFileSystem::Open(name, access);
  }
  std::vector<std::string> calls;
};

TEST(TextExport, PromptsInTheTextAreaAndWritesTheTextAsItStands) {
  TempFolder folder;
  hosts::PlayOptions options;
  options.working_directory = folder.path().string();
  const testing::Played played = PlayText(kText, "T dump \"OUT.TXT\" Enter", options);
  ASSERT_OK(played);
  ASSERT_EQ(played.snapshots.size(), 2u);

  const platform::Screen& prompt = played.screen(0);
  EXPECT_EQ(TrimmedRow(prompt, 0), std::string(38, ' ') + "Test");
  EXPECT_EQ(TrimmedRow(prompt, 1), "");
  EXPECT_EQ(TrimmedRow(prompt, 2), "  If you want to write to a file enter the file name.");
  EXPECT_EQ(TrimmedRow(prompt, 3), "  If you want to print the file enter LPT1 or LPT2");
  EXPECT_EQ(TrimmedRow(prompt, 4), "");
  EXPECT_EQ(TrimmedRow(prompt, 5), "  ENTER:");
  EXPECT_EQ(prompt.cursor_row, 5);
  EXPECT_EQ(prompt.cursor_column, 9);
  // The status line keeps what it showed.
  EXPECT_EQ(testing::StatusRow(prompt), 1);

  EXPECT_EQ(folder.Names(), std::set<std::string>{"OUT.TXT"});
  EXPECT_EQ(folder.Read("OUT.TXT"), kTextCrLf);
  // Then the full redraw: the first page again, the prompt gone.
  const platform::Screen& after = played.final_screen();
  EXPECT_EQ(TrimmedRow(after, 1), "Colour ~ tilde");
  EXPECT_EQ(TrimmedRow(after, 5), "");
  EXPECT_FALSE(played.last().ended);
}

TEST(TextExport, WritesNothingWhenThePromptIsLeftOrEmpty) {
  struct Case {
    const char* name;
    const char* keys;
  };
  const Case cases[] = {
      {"Esc", "T \"OUT.TXT\" Esc"},
      {"Enter on an empty field", "T Enter"},
      // Esc emptied the field, so the next prompt opens empty and Enter has no name to write to.
      {"Esc, then Enter at the next prompt", "T \"OUT.TXT\" Esc T Enter"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    hosts::PlayOptions options;
    options.working_directory = folder.path().string();
    const testing::Played played = PlayText(kText, c.keys, options);
    ASSERT_OK(played) << c.name;
    EXPECT_TRUE(folder.Names().empty()) << c.name;
    EXPECT_EQ(TrimmedRow(played.final_screen(), 1), "Colour ~ tilde") << c.name;
    EXPECT_EQ(TrimmedRow(played.final_screen(), 5), "") << c.name;
  }
}

TEST(TextExport, TheNameIsKeptForTheNextWrite) {
  NotingFiles files;
  hosts::PlayOptions options;
  options.files = &files;
  const testing::Played played = PlayText(kText, "T \"A.TXT\" Enter T dump Enter", options);
  ASSERT_OK(played);
  EXPECT_EQ(TrimmedRow(played.screen(0), 5), "  ENTER: A.TXT");
  EXPECT_EQ(files.calls, (std::vector<std::string>{"create A.TXT", "create A.TXT"}));
  EXPECT_EQ(files.contents["A.TXT"], kTextCrLf);
}

TEST(TextExport, ANameOf64CharactersIsPassedWhole) {
  const std::string name = std::string(60, 'N') + ".TXT";
  NotingFiles files;
  hosts::PlayOptions options;
  options.files = &files;
  const testing::Played played = PlayText(kText, "T \"" + name + "\" Enter", options);
  ASSERT_OK(played);
  EXPECT_EQ(files.calls, std::vector<std::string>{"create " + name});
  EXPECT_EQ(files.contents[name], kTextCrLf);
}

TEST(TextExport, WhereCreatingFailsAnExistingFileIsWrittenFromItsStart) {
  struct Case {
    const char* name;
    std::string text;
    std::string written;
  };
  const std::string old = std::string(kTextCrLf.size(), '-') + "TAIL";
  const Case cases[] = {
      {"a longer file keeps its tail", kText, kTextCrLf + "TAIL"},
      // A write of no bytes cuts the file where it stands, at its start.
      {"an empty text leaves it empty", "", ""},
  };
  for (const Case& c : cases) {
    NotingFiles files;
    files.contents["OLD.TXT"] = old;
    files.refuse["OLD.TXT"] = true;
    hosts::PlayOptions options;
    options.files = &files;
    const testing::Played played = PlayText(c.text, "T \"OLD.TXT\" Enter", options);
    ASSERT_OK(played) << c.name;
    EXPECT_EQ(files.calls, (std::vector<std::string>{"create OLD.TXT", "open OLD.TXT"})) << c.name;
    EXPECT_EQ(files.contents["OLD.TXT"], c.written) << c.name;
    EXPECT_TRUE(files.open.empty()) << c.name << ": the handle was not closed";
  }
}

TEST(TextExport, AnEmptyTextMakesAnEmptyFile) {
  NotingFiles files;
  files.contents["OLD.TXT"] = "previous";
  hosts::PlayOptions options;
  options.files = &files;
  const testing::Played played = PlayText("", "T \"OLD.TXT\" Enter", options);
  ASSERT_OK(played);
  EXPECT_EQ(files.contents["OLD.TXT"], "");
}

TEST(TextExport, Lpt1GoesWherePrinterSettingsSendIt) {
  TempFolder folder;
  const std::filesystem::path printer = folder.path() / "printer.out";
  hosts::PlayOptions options;
  options.working_directory = folder.path().string();
  options.printers.lpt1 = printer.string();
  const testing::Played played = PlayText(kText, "T \"LPT1\" Enter", options);
  ASSERT_OK(played);
  EXPECT_EQ(folder.Names(), std::set<std::string>{"printer.out"});
  EXPECT_EQ(folder.Read("printer.out"), kTextCrLf);
}

}  // namespace
}  // namespace docshow::output
