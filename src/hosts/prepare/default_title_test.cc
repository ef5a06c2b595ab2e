#include "hosts/prepare/default_title.h"

#include <gtest/gtest.h>

#include <string>

namespace docshow::prepare {
namespace {

TEST(DefaultTitle, FitsAnyFileNameIntoTheTitleBar) {
  const struct {
    std::string file_name;
    std::string title;  // PC characters
  } cases[] = {
      {"notes.txt", "notes.txt"},
      {"T\xC3\xABst.txt", "T\x89st.txt"},       // e with diaeresis has a PC glyph
      {"\xE2\x9C\x93 done.txt", "? done.txt"},  // a check mark has none
      {"tab\there\x1b.txt", "tab?here?.txt"},   // control characters
      {"\xFF\xFE.txt", "\xFF\xFE.txt"},         // bytes that are not UTF-8 are PC characters
      {std::string(80, 'n'), std::string(80, 'n')},
      {std::string(81, 'n'), std::string(77, 'n') + "..."},
      {std::string(200, 'n') + ".txt", std::string(77, 'n') + "..."},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> title = DefaultTitle(c.file_name);
    EXPECT_EQ(std::string(title.begin(), title.end()), c.title) << c.file_name;
  }
}

}  // namespace
}  // namespace docshow::prepare
