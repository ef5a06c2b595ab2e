/*
 * Checks the environment lookup on full 64 KB blocks, most laid out from short strings and one
 * filled without a single zero.
 */
#include "output/environment.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace docshow::output {
namespace {

// An environment block laid out from `strings` as DOS builds it, the empty string behind them.
std::array<uint8_t, 0x10000> Block(std::string_view strings) {
  // Zero-filling supplies the empty string that ends the block.
  std::array<uint8_t, 0x10000> block{};
  std::copy(strings.begin(), strings.end(), block.begin());
  return block;
}

TEST(FindEnvironmentValueTest, FindsTheFirstStringNamedExactly) {
  struct Case {
    std::string_view name;
    std::string strings;
    std::optional<uint16_t> value;
  };
  using namespace std::string_literals;
  // The s suffix keeps the embedded zeros. "PATH=C:\" and its zero take 9 bytes and "COMSPEC=" 8
  // more, hence 17.
  const Case cases[] = {
      {"first", "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\\0"s, 8},
      {"later", "PATH=C:\\\0COMSPEC=X\0"s, 17},
      {"first of two", "COMSPEC=A\0COMSPEC=B\0"s, 8},
      {"longer name", "COMSPECX=A\0COMSPEC=B\0"s, 19},
      {"shorter name", "COMSPE=A\0"s, std::nullopt},
      {"lower case", "comspec=A\0"s, std::nullopt},
      {"empty value", "COMSPEC=\0"s, 8},
      {"behind the end", "PATH=C:\\\0\0COMSPEC=X\0"s, std::nullopt},
      {"empty block", "\0"s, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto block = Block(c.strings);
    EXPECT_EQ(FindEnvironmentValue(block, "COMSPEC"), c.value) << c.name;
  }
}

TEST(FindEnvironmentValueTest, AStringRunningOffTheSegmentEndsTheSearch) {
  std::array<uint8_t, 0x10000> block;
  // With no zero anywhere, the inner scan reaches the block's end and returns before an entry is
  // formed.
  block.fill('A');
  EXPECT_EQ(FindEnvironmentValue(block, "COMSPEC"), std::nullopt);
}

}  // namespace
}  // namespace docshow::output
