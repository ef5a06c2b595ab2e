/*
 * Checks the encoder and the page builder against tables of exact output. The page cases share one
 * image, the two bytes "MZ", so that only the template, script, title and colour flag vary between
 * them.
 */
#include "hosts/web/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/text_bytes.h"

namespace docshow::hosts {
namespace {

using docshow::testing::Bytes;

TEST(HtmlPageTest, Base64FollowsTheStandardsTestVectors) {
  // Lengths 0 to 6 cover the three endings: no padding, two signs and one. The last case holds a
  // zero byte, so the string is given its length, and it reaches the highest digit, '/' for 63.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xFF\xFE\x00", 3), "//4A"},
  };
  for (const auto& [bytes, encoded] : cases) {
    EXPECT_EQ(Base64(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
              encoded)
        << bytes;
  }
}

TEST(HtmlPageTest, FillsTheTemplatesPlaceholdersOnly) {
  struct Case {
    const char* page_template;
    const char* script;
    const char* title;
    bool mono;
    const char* page;
  } const cases[] = {
      {"<title>{{TITLE}}</title>", "", "Fish & <Chips>", false,
       "<title>Fish &amp; &lt;Chips&gt;</title>"},
      {"x={{IMAGE_BASE64}};m={{MONOCHROME}}", "", "", true, "x=TVo=;m=true"},
      {"{{MONOCHROME}}", "", "", false, "false"},
      // The script cannot end its element, and what it brings in is not filled.
      {"<script>{{VIEWER_SCRIPT}}</script>", "s='</script>{{TITLE}}'", "T", false,
       "<script>s='<\\/script>{{TITLE}}'</script>"},
      // Unknown and unclosed placeholders stay as they are.
      {"{{OTHER}} {{TITLE", "", "T", false, "{{OTHER}} {{TITLE"},
  };
  for (const Case& c : cases) {
    // The whole page is compared, so a stray or lost character around a placeholder fails too.
    EXPECT_EQ(BuildHtmlPage(c.page_template, c.script, Bytes("MZ"), c.title, c.mono), c.page)
        << c.page_template;
  }
}

}  // namespace
}  // namespace docshow::hosts
