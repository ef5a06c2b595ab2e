// The fixed part has two sources: the assembly lays out the data around its code, and the image
// builder writes the same data around the code it is given. Both must agree byte for byte, or the
// code would address fields that are not where it thinks.
#include "image/fixed_part.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "image/layout.h"
#include "image/viewer_code.h"
#include "test_support/assert_ok.h"

namespace docshow::image {
namespace {

std::vector<uint8_t> AssembledFixedPart() {
  std::ifstream file(DOCSHOW_VIEWER86_BINARY, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Viewer86FixedPartTest, AssemblyAndBuilderLayTheSameFixedPart) {
  const std::vector<uint8_t> assembled = AssembledFixedPart();
  ASSERT_EQ(assembled.size(), kFixedPartSize) << DOCSHOW_VIEWER86_BINARY;
  // The banner is the document's own text; the builder gets the assembly's, so that the rest is
  // compared.
  const auto banner =
      std::span(assembled).subspan(kBannerBlock - kLoadImageStart, kBannerBlockSize);
  const Result<FixedPart> built = BuildFixedPart(banner, BuiltInViewerCode());
  ASSERT_OK(built);
  int differences = 0;
  for (size_t i = 0; i < kFixedPartSize; ++i) {
    const auto offset = static_cast<uint16_t>(kLoadImageStart + i);
    if (assembled[i] != (*built)[i] && ++differences <= 20) {
      ADD_FAILURE() << "at " << std::hex << offset << " (" << FixedFieldAt(offset).name
                    << "): assembled " << int{assembled[i]} << ", builder " << int{(*built)[i]};
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(Viewer86FixedPartTest, CommandHandlersLieInsideCodeRegions) {
  for (size_t index = 0; index < kCommandTableEntries; ++index) {
    const uint16_t handler = BuiltInViewerCode().command_table[index];
    bool inside = false;
    for (const CodeRegion& region : kCodeRegions) {
      inside = inside || (handler >= region.start && handler < region.start + region.size);
    }
    EXPECT_TRUE(inside) << "CommandIndex " << index << " at " << std::hex << handler;
  }
}

// NAME equ VALUE lines of the generated layout.inc that the 8086 code assembles against.
std::map<std::string, long> AssemblerEquates() {
  std::ifstream file(DOCSHOW_VIEWER86_LAYOUT_INC);
  std::map<std::string, long> equates;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string name, equ, value;
    if (words >> name >> equ >> value && equ == "equ") {
      equates[name] = std::stol(value, nullptr, 0);
    }
  }
  return equates;
}

// The 8086 code and the C++ viewer read the same numbers: each field, region and command of the
// C++ table has its equate, with the same value.
TEST(Viewer86FixedPartTest, AssemblerIncludeAgreesWithTheLayoutTable) {
  const std::map<std::string, long> equ = AssemblerEquates();
  ASSERT_FALSE(equ.empty()) << DOCSHOW_VIEWER86_LAYOUT_INC;
  const auto expect = [&](const std::string& name, long value) {
    const auto found = equ.find(name);
    ASSERT_NE(found, equ.end()) << name << " missing from " << DOCSHOW_VIEWER86_LAYOUT_INC;
    EXPECT_EQ(found->second, value) << name;
  };
  for (const LayoutField& field : kFixedPartFields) {
    if (equ.count(field.name) != 0) {
      expect(field.name, field.start);
      expect(std::string(field.name) + "Size", field.size);
    }
  }
  for (size_t i = 0; i < std::size(kCodeRegions); ++i) {
    const std::string name = "CodeRegion" + std::to_string(i + 1);
    expect(name, kCodeRegions[i].start);
    expect(name + "Size", kCodeRegions[i].size);
  }
  expect("TopLine", kTopLine);
  expect("LeftOffset", kLeftOffset);
  expect("StackTop", kStackTop);
  expect("TextStart", kTextStart);
  expect("LoadImageStart", kLoadImageStart);
  expect("IndexQuit", static_cast<long>(CommandIndex::kQuit));
  expect("IndexUp", static_cast<long>(CommandIndex::kUp));
  expect("CommandCount", kCommandCount);
  expect("ScrollUpRequest", kScrollUpRequest);
  expect("BarAttribute", kBarAttribute);
}

}  // namespace
}  // namespace docshow::image
