// The sample document, as `docshow make` converts it, played through the viewer: a test of the
// whole program, kept out of the tests of the layers since it needs the preparation tool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/prepare/source_text.h"
#include "test_support/assert_ok.h"
#include "testing/viewer_kit.h"

namespace docshow::prepare {
namespace {

using docshow::testing::PlayText;
using docshow::testing::Row;

// The sample document as `docshow make` converts it, with LF line ends for the kit.
std::string SampleTour() {
  std::ifstream file(std::string(std::getenv("DOCSHOW_SOURCE_DIR")) + "/samples/tour.txt",
                     std::ios::binary);
  const std::string source{std::istreambuf_iterator<char>(file), {}};
  const Result<std::vector<uint8_t>> text =
      ConvertSourceText(std::span(reinterpret_cast<const uint8_t*>(source.data()), source.size()));
  EXPECT_TRUE(text.ok() && !text->empty()) << "samples/tour.txt";
  std::string lines;
  for (const uint8_t byte : text.ok() ? *text : std::vector<uint8_t>{}) {
    if (byte != '\r') {
      lines.push_back(static_cast<char>(byte));
    }
  }
  return lines;
}

// Whether one of the rows `first`..`last` holds `text`.
bool RowsHold(const platform::Screen& screen, int first, int last, const std::string& text) {
  for (int row = first; row <= last; ++row) {
    if (Row(screen, row).find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(SampleDocument, ShowsOffTheCommandsAndRunsNone) {
  const std::string tour = SampleTour();
  int commands_run = 0;
  hosts::PlayOptions options;
  options.trace = [&](uint8_t vector, const platform::Registers& regs) {
    commands_run += vector == 0x21 && regs.ah() == 0x4B;
  };
  // Labels of the menu, the pause of the automatic scroll, then every page to the end.
  const docshow::testing::Played played =
      PlayText(tour,
               "dump F1 dump F2 dump F3 dump F9 dump F10 dump "
               "F8 wait:16 Space dump wait:200 dump Space wait:16 dump x "
               "Home PgDn PgDn PgDn PgDn PgDn PgDn x End dump",
               options);
  ASSERT_OK(played);
  EXPECT_EQ(commands_run, 0);

  const platform::Screen& first = played.screen(0);
  EXPECT_EQ(Row(first, 0).find("docshow: a guided tour"), 29u) << Row(first, 0);
  EXPECT_EQ(Row(first, 24).rfind("F1=Contents  PgDn=Next page", 0), 0u) << Row(first, 24);

  const struct {
    const char* key;
    const char* section;
  } labels[] = {{"F1", "Contents"},
                {"F2", "Moving around"},
                {"F3", "Colours"},
                {"F9", "Writing the text out"},
                {"F10", "The end"}};
  for (size_t k = 0; k < std::size(labels); ++k) {
    EXPECT_NE(Row(played.screen(k + 1), 1).find(labels[k].section), std::string::npos)
        << labels[k].key << ": " << Row(played.screen(k + 1), 1);
  }
  // The hidden passage keeps its place between the brackets, blank.
  EXPECT_TRUE(RowsHold(played.screen(3), 1, 23, "  [" + std::string(12, ' ') + "] (the reader"));
  EXPECT_FALSE(RowsHold(played.screen(3), 1, 23, "Secret"));
  // F8 starts the scroll, Space pauses it where it stands and Space again lets it go on.
  EXPECT_FALSE(RowsHold(played.screen(6), 1, 1, "Automatic scrolling"));
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(Row(played.screen(7), row), Row(played.screen(6), row)) << "row " << row;
  }
  const auto text_area = [](const platform::Screen& screen) {
    std::string rows;
    for (int row = 1; row <= 23; ++row) {
      rows += Row(screen, row);
    }
    return rows;
  };
  EXPECT_NE(text_area(played.screen(8)), text_area(played.screen(7)));
  EXPECT_TRUE(RowsHold(played.final_screen(), 1, 23, "That is all."));
  EXPECT_FALSE(played.last().ended);
}

}  // namespace
}  // namespace docshow::prepare
