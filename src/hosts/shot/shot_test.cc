// The picture command, run as the docshow program is run, and the naming of its files.
#include "hosts/shot/shot.h"

#include <png.h>

#include <set>
#include <string>
#include <vector>

#include "hosts/shot/png_image.h"
#include "test_support/command_test.h"

namespace docshow::hosts {
namespace {

using testing::Outcome;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // The colour of pixel (x, y) as "RRGGBB".
  std::string At(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", p[0], p[1], p[2]);
    return text;
  }
};

Picture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    ADD_FAILURE() << path << ": " << image.message;
    return picture;
  }
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr), 0) << path;
  return picture;
}

// A picture `width` pixels wide and 3 high whose column x has colour x (of `colours`, a colour
// each), as RGBA, and the same as RGB.
struct Stripes {
  std::vector<uint8_t> rgba;
  std::vector<uint8_t> rgb;
};
Stripes StripesOf(int width, int colours) {
  Stripes stripes;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < width; ++x) {
      const int c = x % colours;
      const uint8_t pixel[] = {static_cast<uint8_t>(c * 15), static_cast<uint8_t>(255 - c * 15),
                               static_cast<uint8_t>(c & 1 ? 0x55 : 0xAA)};
      stripes.rgb.insert(stripes.rgb.end(), pixel, pixel + 3);
      stripes.rgba.insert(stripes.rgba.end(), pixel, pixel + 3);
      stripes.rgba.push_back(0xFF);
    }
  }
  return stripes;
}

TEST(EncodePngTest, SixteenColoursTakeA4BitPaletteAndMoreTakeRgb) {
  const struct {
    int width, colours;
    uint8_t bit_depth, colour_type;  // as the PNG header gives them
  } cases[] = {{16, 16, 4, PNG_COLOR_TYPE_PALETTE},
               {7, 2, 4, PNG_COLOR_TYPE_PALETTE},  // an odd width: half of the last byte
               {1, 1, 4, PNG_COLOR_TYPE_PALETTE},
               {17, 17, 8, PNG_COLOR_TYPE_RGB}};
  for (const auto& c : cases) {
    const Stripes stripes = StripesOf(c.width, c.colours);
    const Result<std::vector<uint8_t>> png = EncodePng(stripes.rgba, c.width, 3);
    ASSERT_TRUE(png.ok());
    ASSERT_GT(png->size(), 26u);
    EXPECT_EQ((*png)[24], c.bit_depth) << c.colours << " colours";
    EXPECT_EQ((*png)[25], c.colour_type) << c.colours << " colours";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png->data(), png->size()), 0);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    EXPECT_EQ(rgb, stripes.rgb) << c.colours << " colours";
  }
}

class ShotCommandTest : public testing::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    std::string text = "Hello\n~1E*yellow\n";
    for (int k = 0; k < 30; ++k) {
      text += "more\n";
    }
    Write("t.txt", text);
    ASSERT_EQ(Docshow("make t.txt -o T.EXE --title Greeting").exit_code, 0);
  }
};

// Known cells of the first screen, at a pixel inside a stroke of the glyph and one beside it:
// 'G' has its left side at (0, 4-10), 'H' its left stem in columns 0-1 of rows 2-11 of the VGA
// font, '*' its centre at (3, 7) and nothing at (0, 2).
TEST_F(ShotCommandTest, DrawsTheScreenInTheVgaFontAndColours) {
  struct Case {
    const char* options;
    int x, y;
    const char* colour;
  } const cases[] = {
      // The 'G' of the title at column 36 of row 0: black on light grey.
      {"", 36 * 8 + 0, 0 * 16 + 0, "AAAAAA"},
      {"", 36 * 8 + 0, 0 * 16 + 6, "000000"},
      // 'H' on row 1 in the document's white on blue.
      {"", 0 * 8 + 1, 1 * 16 + 5, "FFFFFF"},
      {"", 0 * 8 + 3, 1 * 16 + 5, "0000AA"},
      // '*' after a colour code: yellow on blue.
      {"", 0 * 8 + 3, 2 * 16 + 7, "FFFF55"},
      {"", 0 * 8 + 0, 2 * 16 + 2, "0000AA"},
      // The monochrome display: the title's reverse grey, the text intense white on black.
      {"--mono", 36 * 8 + 0, 0, "AAAAAA"},
      {"--mono", 0 * 8 + 1, 1 * 16 + 5, "FFFFFF"},
      {"--mono", 0 * 8 + 3, 1 * 16 + 5, "000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    const Outcome run = Docshow(std::string("shot T.EXE -o page.png ") + c.options);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Picture picture = ReadPng(Path("page.png"));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 400);
    EXPECT_EQ(picture.At(c.x, c.y), c.colour);
  }
}

TEST_F(ShotCommandTest, TakesThePictureAtTheEndOfTheScriptOrOneAtEachDump) {
  ASSERT_EQ(Docshow("shot T.EXE --keys 'Down' -o end.png").exit_code, 0);
  // After Down the 'H' is gone from row 1 and the '*' stands there.
  EXPECT_EQ(ReadPng(Path("end.png")).At(3, 16 + 7), "FFFF55");

  ASSERT_EQ(Docshow("shot T.EXE --keys 'dump Down dump Esc' -o p.png").exit_code, 0);
  EXPECT_EQ(Files(),
            (std::set<std::string>{"t.txt", "T.EXE", "end.png", "p-1.png", "p-2.png", "p-3.png"}));
  // The program has ended: row 24 is blank in the attribute the viewer leaves (17h).
  EXPECT_EQ(ReadPng(Path("p-3.png")).At(0, 24 * 16 + 5), "0000AA");
  EXPECT_EQ(ReadPng(Path("p-1.png")).At(1, 16 + 5), "FFFFFF");
  EXPECT_EQ(ReadPng(Path("p-2.png")).At(3, 16 + 7), "FFFF55");
}

TEST_F(ShotCommandTest, RefusesWhatItCannotDo) {
  Write("broken.exe", "MZ but nothing else");
  struct Case {
    const char* args;
    const char* error;
  } const cases[] = {
      {"shot T.EXE", "docshow shot: --output is missing"},
      {"shot broken.exe -o p.png", "broken.exe: truncated"},
      {"shot T.EXE --keys 'Nokey' -o p.png", "key script"},
      {"shot T.EXE -o no/such/folder/p.png", "no/such/folder/p.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = Docshow(c.args);
    // A wrong command line exits with 2, any other failure with 1.
    EXPECT_EQ(run.exit_code, c.args == std::string("shot T.EXE") ? 2 : 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  EXPECT_FALSE(Files().contains("p.png"));
}

TEST_F(ShotCommandTest, NeitherWritesTheImageNorRunsTheDocumentsCommand) {
  Write("x.txt", "~/X{echo made > made.txt}\n");
  ASSERT_EQ(Docshow("make x.txt -o X.EXE").exit_code, 0);
  const std::string image = Read("T.EXE");
  // T typed with the image's own name is refused, as in play and view.
  EXPECT_EQ(Docshow("shot T.EXE --keys 'T \"T.EXE\" Enter' -o p.png").exit_code, 0);
  EXPECT_EQ(Read("T.EXE"), image);
  const Outcome run = Docshow("shot X.EXE --keys 'Space' -o q.png");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.err.find("did not run the document's command"), std::string::npos) << run.err;
  EXPECT_FALSE(Files().contains("made.txt"));
}

TEST(NumberedPicturePathTest, PutsTheNumberBeforeTheExtension) {
  struct Case {
    const char* path;
    const char* numbered;
  } const cases[] = {
      {"page.png", "page-2.png"}, {"out/page.png", "out/page-2.png"},
      {"page", "page-2"},         {"a.b/page", "a.b/page-2"},
      {".png", ".png-2"},         {"a.tar.png", "a.tar-2.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberedPicturePath(c.path, 2), c.numbered) << c.path;
  }
}

}  // namespace
}  // namespace docshow::hosts
