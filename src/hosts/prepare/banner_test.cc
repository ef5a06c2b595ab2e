/*
 * Compares whole banners, byte for byte, with ones put together from fixed text. The block size
 * and the version are written out as literals rather than taken from the code, so a change to
 * either shows up here as a failure. Besides the default notice, the tests cover the trimming of
 * empty lines, a notice that fills the block to the last byte, one that is a byte too long, and
 * notices refused for their line count or content.
 */
#include "hosts/prepare/banner.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/assert_ok.h"

namespace docshow::prepare {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Holds only for a build whose project version is 1.0.0; a new version needs a change here.
constexpr std::string_view kHead =
    "docshow 1.0.0 - self-displaying document\r\n"
    "Viewer (C) the docshow developers; it may be shipped freely.\r\n";
// The LF in front is the empty line between the notice and the prompt.
constexpr std::string_view kTail =
    "\nTo read the document, enter this file's name at the DOS prompt.";

// The banner the notice should give: the fixed lines around it, spaces before the last CR LF.
std::string Expected(std::string_view notice_lines) {
  std::string banner = std::string(kHead) + std::string(notice_lines) + std::string(kTail);
  // Fills with spaces up to 386 bytes; the CR LF makes 388.
  banner.resize(388 - 2, ' ');
  return banner + "\r\n";
}

TEST(ComposeBanner, DefaultNotice) {
  Result<std::vector<uint8_t>> banner = ComposeBanner(DefaultNotice());
  ASSERT_OK(banner);
  EXPECT_EQ(Text(*banner), Expected("This document is the property of its author.\r\n"
                                    "All rights reserved.\r\n"
                                    "It may be reprinted only with the author's permission.\r\n"));
}

TEST(ComposeBanner, NoticesThatFit) {
  std::string five_lines;
  // Five lines of 40 bytes with their line ends, 200 in all, reach the line limit and still fit
  // the block.
  for (char digit : std::string("12345")) {
    five_lines += std::string(38, digit) + "\r\n";
  }
  const struct {
    const char* name;
    std::string notice;
    std::string lines;  // as they should stand in the banner
  } cases[] = {
      {"no notice", "", ""},
      {"blank lines around it dropped", "\r\n\r\nOwned by me.\r\n\r\n", "Owned by me.\r\n"},
      {"blank line inside kept", "One.\r\n\r\nTwo.\r\n", "One.\r\n\r\nTwo.\r\n"},
      {"five lines", five_lines, five_lines},
  };
  for (const auto& c : cases) {
    Result<std::vector<uint8_t>> banner = ComposeBanner(Bytes(c.notice));
    ASSERT_OK(banner) << c.name;
    EXPECT_EQ(Text(*banner), Expected(c.lines)) << c.name;
  }
}

TEST(ComposeBanner, FillsTheBlockExactlyOrSaysByHowMuchItIsOver) {
  // The fixed lines take 104 and 64 bytes and the last CR LF two, so 388 leaves 218 for the
  // notice.
  const size_t room = 388 - kHead.size() - kTail.size() - 2;  // for the notice, line ends included
  // 216 letters and a CR LF use up all the room, so the expected banner has no fill spaces.
  const std::string exact = std::string(room - 2, 'n') + "\r\n";
  Result<std::vector<uint8_t>> fits = ComposeBanner(Bytes(exact));
  ASSERT_OK(fits);
  EXPECT_EQ(Text(*fits), std::string(kHead) + exact + std::string(kTail) + "\r\n");

  // One letter more makes the notice 219 bytes and the banner 389.
  Result<std::vector<uint8_t>> over = ComposeBanner(Bytes("n" + exact));
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().message,
            "the banner with this notice needs 389 bytes; its block holds 388 (shorten the notice "
            "by 1)");
}

TEST(ComposeBanner, RefusesNoticesThatCannotStandInIt) {
  // These six lines take only 18 bytes, so it is the line count that refuses them, not the block
  // size.
  Result<std::vector<uint8_t>> six = ComposeBanner(Bytes("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n"));
  ASSERT_FALSE(six.ok());
  EXPECT_EQ(six.error().message, "the notice has 6 lines; the limit is 5");

  // The message must name the second line, which shows that lines are counted from 1.
  Result<std::vector<uint8_t>> stop = ComposeBanner(Bytes("fine\r\nstop\x1Ahere\r\n"));
  ASSERT_FALSE(stop.ok());
  EXPECT_NE(stop.error().message.find("notice line 2"), std::string::npos) << stop.error().message;
}

}  // namespace
}  // namespace docshow::prepare
