// Which answers to the question run a document's command.
#include "hosts/run/command_text.h"

#include <gtest/gtest.h>

namespace docshow::hosts {
namespace {

TEST(IsExplicitYes, OnlyYesRunsTheCommand) {
  const struct {
    const char* answer;
    bool yes;
  } cases[] = {
      {"y", true},     {"yes", true},         {"YES", true},   {" Yes\t", true},
      {"", false},     {"n", false},          {"no", false},   {"ye", false},
      {"yes!", false}, {"yes please", false}, {"\x1b", false}, {"yy", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExplicitYes(c.answer), c.yes) << '"' << c.answer << '"';
  }
}

}  // namespace
}  // namespace docshow::hosts
