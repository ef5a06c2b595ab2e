// The generated layout against a small document's image as it was recorded: every field of the
// fixed part with its offset, size and bytes, so that a slip in layout.table shows as a difference
// in review, not as a viewer that reads the wrong byte.
#include "image/layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "image/fixed_part.h"
#include "image/test_images.h"

namespace docshow::image {
namespace {

// Whether the bytes of `field` come from the 8086 code, which changes without the layout.
bool FilledByTheCode(const LayoutField& field) {
  const std::string_view name = field.name;
  return name == "viewer code" || name == "EntryStub" || name == "CommandTable";
}

std::string Hex(std::span<const uint8_t> bytes) {
  std::string text;
  char digits[4];
  for (size_t k = 0; k < bytes.size(); ++k) {
    std::snprintf(digits, sizeof digits, k % 32 == 31 ? "%02X\n" : "%02X ", bytes[k]);
    text += digits;
  }
  if (!text.empty()) {
    text.back() = '\n';
  }
  return text;
}

// `file` field by field: the MZ header, each field of the fixed part (the code's bytes left
// out), then the document's text and LineTable.
std::string Described(const std::vector<uint8_t>& file) {
  std::ostringstream out;
  const auto bytes = [&file](uint32_t segment_offset, uint32_t size) {
    return std::span<const uint8_t>(file).subspan(segment_offset - kFileToSegment, size);
  };
  out << "header (file offset 0, " << kHeaderSize << " bytes)\n"
      << Hex(std::span<const uint8_t>(file).first(kHeaderSize));
  char line[96];
  for (const LayoutField& field : kFixedPartFields) {
    std::snprintf(line, sizeof line, "%04X %s (%u bytes)%s\n", field.start, field.name, field.size,
                  FilledByTheCode(field) ? ", from the code" : "");
    out << line << (FilledByTheCode(field) ? "" : Hex(bytes(field.start, field.size)));
  }
  std::snprintf(line, sizeof line, "%04X text and LineTable\n", kTextStart);
  out << line
      << Hex(bytes(kTextStart, static_cast<uint32_t>(file.size() + kFileToSegment) - kTextStart));
  return out.str();
}

TEST(LayoutTable, ASmallDocumentsImageIsAsRecorded) {
  const std::vector<uint8_t> file =
      testing::MakeImage("~1EA small~1F document\r\n\r\n~#1with a label\r\n", "Recorded");
  const char* source_dir = std::getenv("DOCSHOW_SOURCE_DIR");
  ASSERT_NE(source_dir, nullptr);
  const std::string path = std::string(source_dir) + "/src/image/small_document.golden";
  const std::string described = Described(file);
  if (std::getenv("DOCSHOW_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(path) << described;
  }
  std::ifstream recorded_file(path);
  const std::string recorded{std::istreambuf_iterator<char>(recorded_file), {}};
  EXPECT_EQ(described, recorded)
      << "the image differs from " << path << "; after a change to layout.table, write it anew "
      << "with DOCSHOW_UPDATE_GOLDEN=1 ctest -R LayoutTable and read the difference";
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

}  // namespace
}  // namespace docshow::image
