/*
 * Builds document images from small or sized texts and compares header words, in-segment bytes and
 * error messages with numbers written out by hand, so a slip in the layout constants cannot hide
 * by changing both sides. Build hands back the Result, which the limit and refusal tests need,
 * while MakeImage gives the bytes directly. FileWord takes file offsets and SegmentByte and
 * SegmentWord take in-segment ones; where a test indexes the vector itself it subtracts 0xC0. The
 * FixedPart tests divide 0x0100 to 0x1767 between fixed data and what the code, banner and
 * document fill.
 */
#include "image/image_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/fixed_part.h"
#include "image/header.h"
#include "image/layout.h"
#include "image/test_images.h"
#include "image/viewer_code.h"
#include "test_support/assert_ok.h"

namespace docshow::image {
namespace {

using testing::Bytes;
using testing::FileWord;
using testing::MakeImage;
using testing::SegmentByte;
using testing::SegmentWord;
using testing::TestBanner;
using testing::TextForFileSize;
using testing::TextTaking;

Result<std::vector<uint8_t>> Build(const std::vector<uint8_t>& text, std::string_view title = "T") {
  return BuildImage(text, Bytes(title), TestBanner(), BuiltInViewerCode());
}

// The sizes follow from the 64-byte header, 512-byte pages and 16-byte paragraphs. For 37,257
// bytes: 72 full pages and 393 (0x189) bytes give 73 (0x49) pages; the load image of 37,193 bytes
// takes 2,325 paragraphs, and 1,771 (0x6EB) more make 4,096, which is 64 KB.
TEST(Header, SizeFieldsFollowTheFileSize) {
  const struct {
    uint32_t file_size;
    uint16_t last_page_bytes, page_count, min_extra_paragraphs;
  } cases[] = {
      {37257, 0x189, 0x49, 0x6EB}, {17817, 0x199, 0x23, 0xBAA},
      {6144, 0, 12, 0xE84},     // a whole number of pages: nothing in a last, partial one
      {65024, 0, 127, 0x24},    // 64,960 bytes of load image, 4,060 paragraphs
      {5802, 0xAA, 12, 0xE99},  // the empty document
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("file of " + std::to_string(c.file_size) + " bytes");
    Result<std::vector<uint8_t>> image = Build(TextForFileSize(c.file_size));
    ASSERT_OK(image);
    // Checks the helper's text first, so that a wrong file size is not mistaken for a wrong header
    // field.
    ASSERT_EQ(image->size(), c.file_size);
    EXPECT_EQ(FileWord(*image, 0x02), c.last_page_bytes);
    EXPECT_EQ(FileWord(*image, 0x04), c.page_count);
    EXPECT_EQ(FileWord(*image, 0x0A), c.min_extra_paragraphs);
  }
}

TEST(Header, WholeHeaderOfTheWorkedExample) {
  Result<std::vector<uint8_t>> image = Build(TextForFileSize(37257));
  ASSERT_OK(image);
  // Words are low byte first. Four header paragraphs make the 64 bytes. CS and SS are 0xFFF0, that
  // is 16 paragraphs below the load image, so the segment starts at the PSP and IP 0x0100 meets
  // the first loaded byte.
  std::vector<uint8_t> expected = {
      0x4D, 0x5A, 0x89, 0x01, 0x49, 0x00, 0x00, 0x00, 0x04, 0x00, 0xEB, 0x06, 0xFF, 0xFF,
      0xF0, 0xFF, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x01, 0xF0, 0xFF, 0x40, 0x00, 0x00, 0x00,
  };
  expected.resize(64, 0);
  EXPECT_EQ(std::vector<uint8_t>(image->begin(), image->begin() + 64), expected);
}

TEST(BuildImage, EmptyDocument) {
  const std::vector<uint8_t> image = MakeImage("");
  // Even without text the LineTable keeps one 2-byte entry, the end of the text, which here is
  // also its start.
  ASSERT_EQ(image.size(), 0x1768u + 2 - 0xC0);
  EXPECT_EQ(SegmentWord(image, kTextLength), 0);
  EXPECT_EQ(SegmentWord(image, kLineTableCount), 1);
  EXPECT_EQ(SegmentWord(image, kLineTableOffset), 0x1768);
  EXPECT_EQ(SegmentWord(image, 0x1768), 0x1768);
}

TEST(BuildImage, TextFollowedByItsLineTable) {
  const std::vector<uint8_t> image = MakeImage("ab\r\n\r\n~1Fc\r\n");
  // The lines take 4, 2 and 6 bytes with their CR LF, and three lines need four table entries. The
  // last entry, 0x1774, equals the table's own offset because the table directly follows the text.
  ASSERT_EQ(image.size(), 0x1768u + 12 + 8 - 0xC0);
  EXPECT_EQ(SegmentWord(image, kTextLength), 12);
  EXPECT_EQ(SegmentWord(image, kLineTableCount), 4);
  EXPECT_EQ(SegmentWord(image, kLineTableOffset), 0x1774);
  EXPECT_EQ(std::string(image.begin() + 0x16A8, image.begin() + 0x16A8 + 12), "ab\r\n\r\n~1Fc\r\n");
  const uint16_t expected_table[] = {0x1768, 0x176C, 0x176E, 0x1774};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(SegmentWord(image, 0x1774 + 2 * k), expected_table[k]) << "entry " << k;
  }
}

// The image ends 256 bytes below the segment's end: DOS starts the program with its stack there.
TEST(BuildImage, TextAndLineTableUpToTheEntryStack) {
  // 0x1768 is 5,992, and 5,992 + 59,288 = 65,280 = 0xFF00. The figure counts text and LineTable
  // together, so the text itself is shorter.
  Result<std::vector<uint8_t>> at_limit = Build(TextTaking(59288));
  ASSERT_OK(at_limit);
  EXPECT_EQ(at_limit->size(), 0xFF00u - 0xC0);
  EXPECT_EQ(uint32_t{SegmentWord(*at_limit, kLineTableOffset)} +
                2 * SegmentWord(*at_limit, kLineTableCount),
            0xFF00u);

  // One byte more must be refused, with both the size needed and the limit in the message, grouped
  // by thousands.
  Result<std::vector<uint8_t>> over = Build(TextTaking(59289));
  ASSERT_FALSE(over.ok());
  EXPECT_TRUE(over.error().DoesNotFit());
  EXPECT_NE(over.error().message.find("59,289"), std::string::npos) << over.error().message;
  EXPECT_NE(over.error().message.find("59,288"), std::string::npos) << over.error().message;
}

// The fill is shared out over 80 columns although the field has 81 bytes, so the last byte stays
// zero even under a full title. A title of 5 leaves 75, giving 37 zeros before it and 38 after; a
// title of 79 starts at column 0.
TEST(BuildImage, TitleCentredInTitleField) {
  const struct {
    size_t length;
    size_t zeros_before;
  } cases[] = {{80, 0}, {66, 7}, {48, 16}, {0, 80}, {5, 37}, {79, 0}, {1, 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE("title of " + std::to_string(c.length));
    std::string title;
    for (size_t i = 0; i < c.length; ++i) {
      // Running letters make a shifted or cut title visible, which a single repeated character
      // might not.
      title.push_back(static_cast<char>('A' + i % 26));
    }
    const std::vector<uint8_t> image = MakeImage("x\r\n", title);
    std::vector<uint8_t> expected(81, 0);
    std::copy(title.begin(), title.end(), expected.begin() + c.zeros_before);
    const auto field = image.begin() + (0x1095 - 0xC0);
    EXPECT_EQ(std::vector<uint8_t>(field, field + 81), expected);
    EXPECT_EQ(SegmentByte(image, 0x1094), 0);  // its neighbours stay as they are
    EXPECT_EQ(SegmentWord(image, 0x10E6), 0);
  }
}

TEST(BuildImage, RefusesTitleOver80) {
  Result<std::vector<uint8_t>> image = Build(Bytes("x\r\n"), std::string(81, 'T'));
  ASSERT_FALSE(image.ok());
  EXPECT_TRUE(image.error().DoesNotFit());
  EXPECT_NE(image.error().message.find("81"), std::string::npos) << image.error().message;
  EXPECT_NE(image.error().message.find("80"), std::string::npos) << image.error().message;
}

// A final CR counts as a CR without its LF, not as an unfinished last line, because the scan meets
// the CR before it can check the end. Whole messages are compared, so rewording them in
// BuildLineTable means changing them here too.
TEST(BuildImage, RefusesTextThatIsNotCrLfLines) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"ab", "line 1, the last, does not end with CR LF"},
      {"a\r\nb", "line 2, the last, does not end with CR LF"},
      {"a\nb\r\n", "line 1 holds an LF without a CR before it"},
      {"a\r\nb\rc\r\n", "line 2 holds a CR without an LF after it"},
      {"a\r", "line 1 holds a CR without an LF after it"},
  };
  for (const auto& c : cases) {
    Result<std::vector<uint8_t>> image = Build(Bytes(c.text));
    ASSERT_FALSE(image.ok()) << c.text;
    EXPECT_EQ(image.error().message, c.message) << c.text;
  }
}

TEST(BuildImage, RefusesBannerOfTheWrongSize) {
  // One byte either side of 388: a short banner is refused just as a long one is, not padded.
  for (size_t size : {387u, 389u}) {
    Result<std::vector<uint8_t>> image = BuildImage(
        Bytes("x\r\n"), Bytes("T"), std::vector<uint8_t>(size, ' '), BuiltInViewerCode());
    ASSERT_FALSE(image.ok()) << size;
    EXPECT_NE(image.error().message.find("388"), std::string::npos) << image.error().message;
  }
}

// Every fixed text and initial value, written out here rather than taken from the builder.
struct FixedData {
  const char* name;
  uint32_t offset;  // in-segment
  // Its length decides how many bytes are compared, so embedded zero bytes must be counted.
  std::string bytes;
};

std::vector<FixedData> ExpectedFixedData() {
  using namespace std::string_literals;
  // The s suffix keeps zero bytes that a plain literal would end at: VideoSegment is 00 B0, the
  // word 0xB000. A byte left out of this list and not covered by FilledByOthers is expected to be
  // zero.
  return {
      {"end-of-file mark", 0x0292, "\x1A"s},
      {"continue message", 0x0293, "\r\nPress any key to continue.......$"s},
      {"VideoModeMessage", 0x02B6, "\x07Wrong video mode, cannot display text\r\n$"s},
      {"VideoSegment", 0x02DF, "\x00\xB0"s},
      {"CrtStatusPort", 0x02E1, "\xBA\x03"s},
      {"WritePrompt", 0x0F54,
       "  If you want to write to a file enter the file name.\r\n"
       "  If you want to print the file enter LPT1 or LPT2\r\n\n  ENTER: $"s},
      {"FileNameField", 0x0FCA, "\x40"s},
      {"CurrentAttribute", 0x100D, "\x1F"s},
      {"StatusTemplate", 0x100E,
       "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,"
       "Row=0000,Col=000 "s},
      {"spaces after StatusTemplate", 0x105E, std::string(39, ' ')},
      {"ScanCodeTable", 0x1085, "\x4B\x4D\x47\x4F\x01\x49\x51\x50\x48\x14\x21\x2E\x31\x1F\x16"s},
      {"SearchField", 0x10E8, "\x3F"s},
      {"LineNumberPrompt", 0x1129, "\rEnter line number:" + std::string(61, ' ') + "\0"s},
      {"LineNumberField", 0x117A, "\x04"s},
      {"FindPrompt", 0x1180, "\rEnter string:" + std::string(66, ' ') + "\0"s},
      {"ExecParameterBlock", 0x1666, "\x00\x00\xE5\x15\x00\x00\x5C\x00\x00\x00\x6C\x00\x00\x00"s},
  };
}

// The places that the code, the banner and the document fill rather than the fixed data.
bool FilledByOthers(uint32_t offset) {
  const auto in = [&](uint32_t start, uint32_t size) {
    return offset >= start && offset < start + size;
  };
  // These are the stub, the banner, four stretches of code around the 32-byte CommandTable, the
  // last code region, TitleField and the three size words. The single bytes at 0x0968 and 0x0DA0
  // lie between regions, so they are still checked and must be zero.
  return in(0x0100, 14) || in(0x010E, 388) || in(0x02EC, 1660) || in(0x0969, 259) ||
         in(0x0A6C, 32) || in(0x0A8C, 788) || in(0x0DA1, 431) || in(0x1674, 244) ||
         in(0x1095, 81) || in(0x11D7, 6);
}

TEST(FixedPart, FixedTextsAndInitialValuesByteForByte) {
  const std::vector<uint8_t> image = MakeImage("x\r\n");
  std::vector<int> expected(0x1768, 0);  // every byte not listed is zero
  for (const FixedData& data : ExpectedFixedData()) {
    for (size_t i = 0; i < data.bytes.size(); ++i) {
      expected[data.offset + i] = static_cast<uint8_t>(data.bytes[i]);
    }
  }
  // Stops after ten differences, since one shifted field could otherwise report thousands of
  // bytes.
  int mismatches = 0;
  for (uint32_t offset = 0x0100; offset < 0x1768 && mismatches < 10; ++offset) {
    if (FilledByOthers(offset)) {
      continue;
    }
    if (SegmentByte(image, offset) != expected[offset]) {
      ++mismatches;
      ADD_FAILURE() << "in-segment " << std::hex << offset << " ("
                    << FixedFieldAt(static_cast<uint16_t>(offset)).name << ") is "
                    << int{SegmentByte(image, offset)} << ", expected " << expected[offset];
    }
  }
  // The loop above skips the banner, so it is compared here: 0x010E + 388 = 0x0292, where the
  // end-of-file mark begins.
  const std::vector<uint8_t> banner = TestBanner();
  EXPECT_EQ(std::vector<uint8_t>(image.begin() + (0x010E - 0xC0), image.begin() + (0x0292 - 0xC0)),
            banner);
}

TEST(FixedPart, BuiltInCodeHasARealEntryStub) {
  const std::vector<uint8_t> image = MakeImage("x\r\n");
  const auto at = [&](uint32_t offset) { return SegmentByte(image, offset); };
  // mov sp,15DBh; call StartUp; mov ax,4C00h; int 21h; int 20h
  EXPECT_EQ(at(0x0100), 0xBC);
  EXPECT_EQ(SegmentWord(image, 0x0101), 0x15DB);
  EXPECT_EQ(at(0x0103), 0xE8);
  // A near call counts from the byte after it, 0x0106. The cast wraps the sum to 16 bits, as the
  // processor does, so a displacement of 0x01E6 leads to 0x02EC.
  const uint16_t start_up = static_cast<uint16_t>(0x0106 + SegmentWord(image, 0x0104));
  const auto in_code = [](uint16_t offset) {
    return std::any_of(std::begin(kCodeRegions), std::end(kCodeRegions), [&](CodeRegion r) {
      return offset >= r.start && offset < r.start + r.size;
    });
  };
  EXPECT_TRUE(in_code(start_up)) << std::hex << start_up;
  const uint8_t exit_code_zero[] = {0xB8, 0x00, 0x4C, 0xCD, 0x21, 0xCD, 0x20};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(at(0x0106 + i), exit_code_zero[i]) << i;
  }
  // Handlers may move whenever the code is assembled anew, so each entry need only point into some
  // code region.
  for (int i = 0; i < 16; ++i) {
    const uint16_t handler = SegmentWord(image, 0x0A6C + 2 * i);
    EXPECT_TRUE(in_code(handler)) << "CommandTable entry " << i << ": " << std::hex << handler;
  }
}

// Fills each region to its full size with its own value, so a region put in another's place or cut
// short shows up at once.
TEST(FixedPart, CodeGoesIntoItsRegionsAndNowhereElse) {
  ViewerCode code;
  code.entry_stub.fill(0xE5);
  for (size_t i = 0; i < std::size(kCodeRegions); ++i) {
    code.regions[i].assign(kCodeRegions[i].size, static_cast<uint8_t>(0xA0 + i));
  }
  for (uint16_t i = 0; i < 16; ++i) {
    code.command_table[i] = static_cast<uint16_t>(0x1200 + i);
  }
  Result<std::vector<uint8_t>> image = BuildImage(Bytes("x\r\n"), Bytes("T"), TestBanner(), code);
  ASSERT_OK(image);
  // Text and title must match the image above, or TitleField and the text would differ for reasons
  // unrelated to the code.
  const std::vector<uint8_t> built_in_image = MakeImage("x\r\n", "T");

  const struct {
    uint32_t start, size;
    int fill;  // -1: the CommandTable
  } places[] = {{0x0100, 14, 0xE5},  {0x02EC, 1660, 0xA0}, {0x0969, 259, 0xA1}, {0x0A8C, 788, 0xA2},
                {0x0DA1, 431, 0xA3}, {0x1674, 244, 0xA4},  {0x0A6C, 32, -1}};
  std::vector<bool> is_code(0x1768, false);
  for (const auto& place : places) {
    for (uint32_t offset = place.start; offset < place.start + place.size; ++offset) {
      is_code[offset] = true;
      // Table words are low byte first: entry 1 is 0x1201, so 0x0A6E holds 0x01 and 0x0A6F holds
      // 0x12.
      const int expected =
          place.fill >= 0
              ? place.fill
              : ((offset - 0x0A6C) % 2 == 0 ? (0x1200 + (offset - 0x0A6C) / 2) & 0xFF : 0x12);
      ASSERT_EQ(SegmentByte(*image, offset), expected) << std::hex << offset;
    }
  }
  ASSERT_EQ(image->size(), built_in_image.size());
  // Starting at 0xC0, file offset 0, brings the MZ header into the comparison. The test against
  // 0x1768 must come first, as is_code ends there.
  for (uint32_t offset = 0xC0; offset < image->size() + 0xC0; ++offset) {
    if (offset >= 0x1768 || !is_code[offset]) {
      ASSERT_EQ(SegmentByte(*image, offset), SegmentByte(built_in_image, offset))
          << "not code, yet changed with the code: " << std::hex << offset;
    }
  }
}

TEST(FixedPart, RefusesCodeLargerThanItsRegion) {
  ViewerCode code;
  // One byte over the 431 of the region at 0x0DA1. The other regions stay empty, and the message
  // must name this one by its offset.
  code.regions[3].assign(432, 0x90);
  Result<std::vector<uint8_t>> image = BuildImage(Bytes("x\r\n"), Bytes("T"), TestBanner(), code);
  ASSERT_FALSE(image.ok());
  EXPECT_NE(image.error().message.find("0x0DA1"), std::string::npos) << image.error().message;
  EXPECT_NE(image.error().message.find("431"), std::string::npos) << image.error().message;
}

// Each field must start where the previous one ended, so neither gap nor overlap passes. Looking
// up the first and last byte must return the very same entry, hence the compared addresses.
TEST(FixedPart, NamedFieldsCoverItExactly) {
  uint32_t next = kLoadImageStart;
  for (const FixedField& field : FixedFields()) {
    EXPECT_EQ(field.start, next) << field.name << " does not follow the field before it";
    EXPECT_EQ(&FixedFieldAt(field.start), &field) << field.name;
    EXPECT_EQ(&FixedFieldAt(static_cast<uint16_t>(field.start + field.size - 1)), &field)
        << field.name;
    next = field.start + field.size;
  }
  EXPECT_EQ(next, kTextStart);
}

}  // namespace
}  // namespace docshow::image
