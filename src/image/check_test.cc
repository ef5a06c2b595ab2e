/*
 * Damages sound images and tests whether the checks accept them, and with which message they
 * refuse. MakeImage supplies a valid file, At and SetWord change it by in-segment offset, and
 * FixHeader makes the header agree with a changed length so that a case can get past the header
 * checks. The last two tests set the strict check against the looser ones, which put up with
 * changes in the 8086 code.
 */
#include "image/check.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "image/coding.h"
#include "image/extract.h"
#include "image/header.h"
#include "image/layout.h"
#include "image/test_images.h"
#include "test_support/assert_ok.h"

namespace docshow::image {
namespace {

using testing::MakeImage;
using testing::SegmentWord;
using testing::TextTaking;

// Seventeen bytes in three lines. With the text at 0x1768 the lines start at 0x1768, 0x176D and
// 0x1772 and the text ends at 0x1779; these are the four LineTable entries.
constexpr std::string_view kText = "one\r\ntwo\r\nthree\r\n";

uint8_t& At(std::vector<uint8_t>& file, uint32_t segment_offset) {
  // at() throws if the offset falls outside the file. Resizing the vector can invalidate the
  // returned reference.
  return file.at(segment_offset - kFileToSegment);
}
void SetWord(std::vector<uint8_t>& file, uint32_t segment_offset, uint16_t value) {
  // Low byte first, the order in which the image stores its words.
  At(file, segment_offset) = LowByte(value);
  At(file, segment_offset + 1) = HighByte(value);
}
// Gives the file the header a file of its new size has, as a careless tool would.
void FixHeader(std::vector<uint8_t>& file) {
  // Call this after resizing, since the header is computed from the length the file has now.
  const auto header = BuildHeader(static_cast<uint32_t>(file.size()));
  std::copy(header.begin(), header.end(), file.begin());
}
std::string AsText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
uint16_t LineTableEntry(const std::vector<uint8_t>& file, int k) {
  // The table is found through the image's own offset word, so call this before damaging that
  // word. k counts from 0.
  return SegmentWord(file, SegmentWord(file, kLineTableOffset) + 2u * k);
}

TEST(CheckImage, SoundImage) {
  Result<ImageInfo> info = CheckImage(MakeImage(kText, "A title"));
  ASSERT_OK(info);
  EXPECT_EQ(info->title, "A title");
  EXPECT_EQ(info->text_length, kText.size());
  EXPECT_EQ(info->line_table_count, 4);
  EXPECT_EQ(info->line_count(), 3u);
  EXPECT_EQ(info->line_table_offset, 0x1768 + kText.size());
  // Four entries take 8 bytes, so the image ends at 0x1781; less the 0xC0 between segment and file
  // offsets, that is 5,825 bytes.
  EXPECT_EQ(info->file_size, 0x1768 + kText.size() + 8 - 0xC0);
}

// Extremes that must stay accepted, among them a LineTable with only its end entry, a title with
// no fill, and a three-letter title whose 77 fill bytes cannot split evenly.
TEST(CheckImage, SoundEdgeImages) {
  const struct {
    const char* name;
    std::vector<uint8_t> image;
  } cases[] = {
      {"empty document, empty title", MakeImage("", "")},
      {"80-character title", MakeImage(kText, std::string(80, 'T'))},
      {"odd title", MakeImage(kText, "odd")},
      {"text and LineTable at make's limit", MakeImage(AsText(TextTaking(59288)))},
  };
  for (const auto& c : cases) {
    Result<ImageInfo> info = CheckImage(c.image);
    EXPECT_OK(info) << c.name;
  }
}

// The checks stop at the first error, so each case must be sound up to the check it aims at.
// Dropping a byte alone trips the page fields; with FixHeader as well, the file ends at 0x1780 and
// fails against ImageEnd 0x1781.
TEST(CheckImage, NamesWhatIsBroken) {
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  const struct {
    const char* name;
    // Changes the file in place, and may change its length.
    Damage damage;
    const char* expected;  // part of the message
  } cases[] = {
      {"shorter than a header", [](auto& f) { f.resize(10); }, "truncated: the file has 10 bytes"},
      {"truncated", [](auto& f) { f.resize(3000); }, "truncated: the file has 3,000 bytes"},
      {"truncated by one byte", [](auto& f) { f.pop_back(); }, "truncated"},
      {"truncated, header fixed", [](auto& f) { f.pop_back(), FixHeader(f); }, "before ImageEnd"},
      {"too short for the fixed part", [](auto& f) { f.resize(3000), FixHeader(f); },
       "cannot hold the fixed part"},
      {"wrong signature", [](auto& f) { f[1] = 'X'; }, "\"MZ\""},
      {"page count off", [](auto& f) { ++f[4]; }, "its MZ header says"},
      {"last page bytes off", [](auto& f) { --f[2]; }, "its MZ header says"},
      {"minimum allocation off", [](auto& f) { ++f[0x0A]; }, "minimum extra paragraphs"},
      {"initial SP", [](auto& f) { f[0x10] = 0; }, "initial SP (at 0x10) is 0xFF00"},
      {"relocations", [](auto& f) { f[0x06] = 1; }, "relocation count"},
      {"reserved header byte", [](auto& f) { f[0x30] = 7; }, "reserved byte at 0x30"},
      {"longer than ImageEnd", [](auto& f) { f.push_back(0), f.push_back(0), FixHeader(f); },
       "goes on 2 bytes past ImageEnd"},
      {"longer than its header says", [](auto& f) { f.push_back(0); }, "but its MZ header says"},
      {"fixed text changed", [](auto& f) { At(f, kStatusTemplate + 5) = 'q'; },
       "StatusTemplate (0x100E-0x105D in memory): byte 0x0F53 of the file is 0x71"},
      {"initial value changed", [](auto& f) { At(f, kCurrentAttribute) = 0x07; },
       "CurrentAttribute"},
      {"code changed", [](auto& f) { At(f, 0x0A00) = 0xCC; },
       "viewer code (0x0969-0x0A6B in memory)"},
      {"entry stub changed", [](auto& f) { At(f, kEntryStub) = 0x90; }, "EntryStub"},
      {"end-of-file mark gone", [](auto& f) { At(f, kEndOfFileMark) = ' '; }, "EndOfFileMark"},
      {"spare title byte", [](auto& f) { At(f, kTitleField + 80) = 'x'; }, "spare last byte"},
      {"title off centre", [](auto& f) { At(f, kTitleField + 2) = 'x'; }, "not centred"},
      {"LineTableOffset off", [](auto& f) { SetWord(f, kLineTableOffset, 0x1770); },
       "LineTableOffset is 0x1770"},
      {"TextLength off", [](auto& f) { SetWord(f, kTextLength, 16); }, "TextLength of 16"},
      {"no LineTable entries", [](auto& f) { SetWord(f, kLineTableCount, 0); },
       "LineTableCount is 0"},
      {"LineTableCount off", [](auto& f) { SetWord(f, kLineTableCount, 3); }, "ImageEnd"},
      {"entry 0 off", [](auto& f) { SetWord(f, SegmentWord(f, kLineTableOffset), 0x1769); },
       "LineTable entry 0 is 0x1769"},
      {"LineTable not rising",
       [](auto& f) { SetWord(f, SegmentWord(f, kLineTableOffset) + 4, LineTableEntry(f, 1)); },
       "entry 2 (0x176D) does not rise above entry 1"},
      {"entry past the text",
       [](auto& f) { SetWord(f, SegmentWord(f, kLineTableOffset) + 4, 0x1790); },
       "lies past the end of the text"},
      {"line without CR LF", [](auto& f) { At(f, kTextStart + 8) = 'X'; },
       "line 2 (0x176D-0x1771) does not end with CR LF"},
      {"entry not after a CR LF",
       [](auto& f) { SetWord(f, SegmentWord(f, kLineTableOffset) + 2, 0x176A); },
       "line 1 (0x1768-0x1769) does not end with CR LF"},
      {"lone LF inside a line", [](auto& f) { At(f, kTextStart + 1) = '\n'; },
       "line 1 holds an LF at 0x1769"},
      {"CR inside a line", [](auto& f) { At(f, kTextStart + 11) = '\r'; },
       "line 3 holds a CR at 0x1773"},
      {"end entry short of the text's end",
       [](auto& f) {
         // One entry fewer, the file cut to match: every line sound, but the last one uncounted.
         SetWord(f, kLineTableCount, 3), f.resize(f.size() - 2), FixHeader(f);
       },
       "the LineTable's end entry is 0x1772, should be 0x1779"},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so that damage does not carry over.
    std::vector<uint8_t> file = MakeImage(kText, "Check");
    c.damage(file);
    Result<ImageInfo> info = CheckImage(file);
    // An ASSERT, because an accepted image has no error() for the next check to read.
    ASSERT_FALSE(info.ok()) << c.name << ": accepted";
    EXPECT_NE(info.error().message.find(c.expected), std::string::npos)
        << c.name << ": \"" << info.error().message << "\" does not say \"" << c.expected << "\"";
  }
}

TEST(CheckImageLayout, AcceptsAnotherBuildsFixedPartButNotABrokenDocument) {
  std::vector<uint8_t> file = MakeImage(kText, "T");
  At(file, 0x0A00) = 0xCC;  // code from another build
  // 0x0A00 lies in viewer code, which CheckImage compares and CheckImageLayout does not.
  EXPECT_FALSE(CheckImage(file).ok());
  EXPECT_TRUE(CheckImageLayout(file).ok());
  Result<std::vector<uint8_t>> text = ExtractText(file);
  ASSERT_OK(text);
  EXPECT_EQ(std::string(text->begin(), text->end()), kText);

  At(file, kTextStart + 8) = 'X';
  EXPECT_FALSE(CheckImageLayout(file).ok());
  EXPECT_FALSE(ExtractText(file).ok());
}

// The viewer on the emulated PC runs none of the image's 8086 code, so another build's code is
// fine for it, and ForeignViewerCodeOffset names where it differs; the fixed data it reads is
// not fine.
TEST(CheckImageForViewer, AcceptsAnotherBuildsCodeButNotItsData) {
  const struct {
    const char* name;
    // In-segment, and the exact value that ForeignViewerCodeOffset must return when the change is
    // in code.
    uint16_t offset;
    bool shows;
  } cases[] = {
      {"entry stub", kEntryStub + 1, true},
      {"first code region", kCodeRegions[0].start + 10, true},
      {"last code region", kCodeRegions[4].start + 3, true},
      {"CommandTable", kCommandTable + 4, true},
      {"WritePrompt", kWritePrompt + 5, false},
      {"ScanCodeTable", kScanCodeTable + 2, false},
      {"StatusTemplate", kStatusTemplate, false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> file = MakeImage(kText, "T");
    // XOR with a non-zero value changes the byte whatever it held, so no case leaves the image as
    // it was.
    At(file, c.offset) ^= 0x5A;
    EXPECT_FALSE(CheckImage(file).ok()) << c.name;
    EXPECT_EQ(CheckImageForViewer(file).ok(), c.shows) << c.name;
    // Only one byte differs, so the first difference is that byte. For the data fields the result
    // is empty, as only code is compared.
    EXPECT_EQ(ForeignViewerCodeOffset(file),
              c.shows ? std::optional<uint32_t>(c.offset) : std::nullopt)
        << c.name;
  }
  // The undamaged image is the control: its code matches, so there is no offset to report.
  EXPECT_EQ(ForeignViewerCodeOffset(MakeImage(kText, "T")), std::nullopt);
}

}  // namespace
}  // namespace docshow::image
