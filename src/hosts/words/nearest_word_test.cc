#include "hosts/words/nearest_word.h"

#include <gtest/gtest.h>

#include <array>

namespace docshow::hosts {
namespace {

TEST(NearestWordTest, FindsTheWordATypingSlipCameFrom) {
  constexpr std::array<std::string_view, 7> kCommands = {"make", "check", "lint", "extract",
                                                         "view", "play",  "shot"};
  const struct {
    std::string_view typed;
    std::string_view nearest;
  } cases[] = {
      {"veiw", "view"},       // two neighbours swapped
      {"mkae", "make"},       //
      {"extrct", "extract"},  // one left out
      {"lints", "lint"},      // one too many
      {"chek", "check"},      //
      {"shoot", "shot"},      //
      {"html", ""},           // nothing close
      {"x", ""},              // a single letter is close to nothing of four
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearestWord(c.typed, kCommands), c.nearest) << c.typed;
  }
}

}  // namespace
}  // namespace docshow::hosts
