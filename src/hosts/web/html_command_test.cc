// The html command, run as the docshow program is run.
#include <string>

#include "test_support/command_test.h"

namespace docshow::hosts {
namespace {

using testing::Outcome;

class HtmlCommandTest : public testing::CommandTest {
 protected:
  // Each test starts from a T.EXE made here. The title has an ampersand so that the page test can
  // tell an escaped title from a raw one.
  void SetUp() override {
    CommandTest::SetUp();
    Write("t.txt", "Hello\n");
    ASSERT_EQ(Docshow("make t.txt -o T.EXE --title 'Fish & chips'").exit_code, 0);
  }
};

TEST_F(HtmlCommandTest, WritesOnePageWithTheViewerAndTheImage) {
  // The same command runs in both builds: with the viewer compiled in it must write the page,
  // without it it must exit with 1 and say why.
  const Outcome run = Docshow("html T.EXE -o page.html");
#ifdef DOCSHOW_HAS_WEB_VIEWER
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string page = Read("page.html");
  EXPECT_NE(page.find("<title>Fish &amp; chips</title>"), std::string::npos);
  EXPECT_NE(page.find("const MONOCHROME = false;"), std::string::npos);
  EXPECT_NE(page.find("DocshowViewer"), std::string::npos);
  // The image's bytes start with MZ, "TVq" in base64.
  EXPECT_NE(page.find("const DOCUMENT_IMAGE = \"TVq"), std::string::npos);
  // Nothing is fetched from elsewhere.
  EXPECT_EQ(page.find("src=\"http"), std::string::npos);
  ASSERT_EQ(Docshow("html T.EXE --mono -o mono.html").exit_code, 0);
  EXPECT_NE(Read("mono.html").find("const MONOCHROME = true;"), std::string::npos);
#else
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("built without the web viewer"), std::string::npos) << run.err;
#endif
}

TEST_F(HtmlCommandTest, RefusesWhatItCannotDo) {
  // This check stands outside the #ifdef because the missing option must be reported in either
  // build.
  EXPECT_NE(Docshow("html T.EXE").err.find("docshow html: --output is missing"), std::string::npos);
#ifdef DOCSHOW_HAS_WEB_VIEWER
  // The file has the MZ signature and little else, so looking at the first two bytes alone would
  // take it for an image. The error must name the file, and no p.html may be left behind.
  Write("broken.exe", "MZ but nothing else");
  const Outcome not_an_image = Docshow("html broken.exe -o p.html");
  EXPECT_EQ(not_an_image.exit_code, 1);
  EXPECT_NE(not_an_image.err.find("docshow html: broken.exe: "), std::string::npos)
      << not_an_image.err;
  EXPECT_FALSE(Files().contains("p.html"));
#endif
}

}  // namespace
}  // namespace docshow::hosts
