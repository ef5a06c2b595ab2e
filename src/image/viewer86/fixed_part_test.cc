// The fixed part has two sources: the assembly lays out the data around its code, and the image
// builder writes the same data around the code it is given. Both must agree byte for byte, or the
// code would address fields that are not where it thinks.
#include "image/fixed_part.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "image/layout.h"
#include "image/viewer_code.h"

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
  ASSERT_TRUE(built.ok()) << built.error().message;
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

}  // namespace
}  // namespace docshow::image
