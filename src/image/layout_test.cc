// The generated layout against the image format, with every offset stated here once more, by
// hand: a slip in layout.table shows as a difference, not as a viewer that reads the wrong byte.
#include "image/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

#include "image/fixed_part.h"

namespace docshow::image {
namespace {

struct ExpectedField {
  const char* name;
  uint16_t start;
  uint16_t size;
};

constexpr ExpectedField kExpectedFields[] = {
    {"EntryStub", 0x0100, 14},
    {"BannerBlock", 0x010E, 388},
    {"EndOfFileMark", 0x0292, 1},
    {"ContinueMessage", 0x0293, 35},
    {"VideoModeMessage", 0x02B6, 41},
    {"VideoSegment", 0x02DF, 2},
    {"CrtStatusPort", 0x02E1, 2},
    {"VideoCell", 0x02E3, 2},
    {"AutoScrollRequest", 0x02E5, 1},
    {"QuitRequest", 0x02E6, 1},
    {"HiddenText", 0x02E7, 1},
    {"PendingLabel", 0x02E8, 1},
    {"Reserved", 0x02E9, 1},
    {"KeyboardLock", 0x02EA, 1},
    {"DirectVideo", 0x02EB, 1},
    {"ScrollDirection", 0x0968, 1},
    {"CommandTable", 0x0A6C, 32},
    {"InsertMode", 0x0DA0, 1},
    {"RestartCount", 0x0F50, 2},
    {"RestartPeriod", 0x0F52, 2},
    {"WritePrompt", 0x0F54, 118},
    {"FileNameField", 0x0FCA, 66},
    {"CurrentAttribute", 0x100D, 1},
    {"StatusTemplate", 0x100E, 80},
    {"StatusPadding", 0x105E, 39},
    {"ScanCodeTable", 0x1085, 15},
    {"TitleField", 0x1095, 81},
    {"SearchLength", 0x10E6, 2},
    {"SearchField", 0x10E8, 65},
    {"LineNumberPrompt", 0x1129, 81},
    {"LineNumberField", 0x117A, 6},
    {"FindPrompt", 0x1180, 81},
    {"TopLine", 0x11D1, 2},
    {"LeftOffset", 0x11D3, 2},
    {"DrawRow", 0x11D5, 2},
    {"TextLength", 0x11D7, 2},
    {"LineTableCount", 0x11D9, 2},
    {"LineTableOffset", 0x11DB, 2},
    {"RestartSeen", 0x11DD, 10},
    {"StackArea", 0x11E7, 1012},
    {"SavedStack", 0x15DD, 4},
    {"CommandTail", 0x15E5, 129},
    {"ExecParameterBlock", 0x1666, 14},
};

constexpr CodeRegion kExpectedRegions[] = {
    {0x02EC, 1660}, {0x0969, 259}, {0x0A8C, 788}, {0x0DA1, 431}, {0x1674, 244},
};

bool IsNamed(const LayoutField& field) {
  return std::string(field.name) != "viewer code" &&
         std::string(field.name).rfind("unused bytes", 0) != 0;
}

TEST(LayoutTable, EveryFieldSitsWhereTheImageFormatPutsIt) {
  int named = 0;
  for (const LayoutField& field : kFixedPartFields) {
    if (!IsNamed(field)) {
      continue;
    }
    ++named;
    const auto* expected =
        std::find_if(std::begin(kExpectedFields), std::end(kExpectedFields),
                     [&](const auto& e) { return e.name == std::string(field.name); });
    ASSERT_NE(expected, std::end(kExpectedFields)) << field.name << " is not a field of the format";
    EXPECT_EQ(field.start, expected->start) << field.name;
    EXPECT_EQ(field.size, expected->size) << field.name;
  }
  EXPECT_EQ(named, static_cast<int>(std::size(kExpectedFields)));
  ASSERT_EQ(std::size(kCodeRegions), std::size(kExpectedRegions));
  for (size_t i = 0; i < std::size(kCodeRegions); ++i) {
    EXPECT_EQ(kCodeRegions[i].start, kExpectedRegions[i].start) << "region " << i + 1;
    EXPECT_EQ(kCodeRegions[i].size, kExpectedRegions[i].size) << "region " << i + 1;
  }
  EXPECT_EQ(kStackTop, 0x15DB);
  EXPECT_EQ(kTextStart, 0x1768);
}

TEST(LayoutTable, FixedPartEntriesCoverThePartExactlyInOrder) {
  uint32_t position = 0x0100;
  for (const LayoutField& field : kFixedPartFields) {
    EXPECT_EQ(field.start, position) << field.name;
    EXPECT_GT(field.size, 0) << field.name;
    position = field.start + field.size;
  }
  EXPECT_EQ(position, 0x1768u);
  // Only TitleField and the three size words change from one document to the next.
  int per_document = 0;
  for (const LayoutField& field : kFixedPartFields) {
    per_document += field.per_document ? 1 : 0;
  }
  EXPECT_EQ(per_document, 4);
}

TEST(LayoutTable, FixedFieldAtNamesTheFieldAndRefusesOffsetsOutsideThePart) {
  EXPECT_STREQ(FixedFieldAt(0x0100).name, "EntryStub");
  EXPECT_STREQ(FixedFieldAt(0x11D4).name, "LeftOffset");
  EXPECT_STREQ(FixedFieldAt(0x1767).name, "viewer code");
  EXPECT_THROW(FixedFieldAt(0x00FF), std::out_of_range);
  EXPECT_THROW(FixedFieldAt(0x1768), std::out_of_range);
}

TEST(LayoutTable, CommandsKeepTheirIndexesAndKeys) {
  EXPECT_EQ(kCommandCount, 16);
  EXPECT_EQ(static_cast<int>(CommandIndex::kQuit), 5);
  EXPECT_EQ(static_cast<int>(CommandIndex::kUp), 9);
  EXPECT_EQ(static_cast<int>(CommandIndex::kScrollUp), 15);
  const uint8_t expected[] = {0x4B, 0x4D, 0x47, 0x4F, 0x01, 0x49, 0x51, 0x50,
                              0x48, 0x14, 0x21, 0x2E, 0x31, 0x1F, 0x16};
  ASSERT_EQ(std::size(kCommandScanCodes), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(kCommandScanCodes[i], expected[i]) << "CommandIndex " << i + 1;
  }
}

}  // namespace
}  // namespace docshow::image
