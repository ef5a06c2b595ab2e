// The stand-in viewer code, on its own: it is not linked into docshow_image once the assembled
// viewer is, but it must stay a sound choice for a build without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "image/layout.h"
#include "image/viewer_code.h"

namespace docshow::image {
namespace {

TEST(PlaceholderViewerCode, StubCallsARoutineThatPrintsANoteAndReturns) {
  const ViewerCode& code = BuiltInViewerCode();
  // mov sp,15DBh; call 02ECh; mov ax,4C00h; int 21h; int 20h; nop
  EXPECT_EQ(std::vector<uint8_t>(code.entry_stub.begin(), code.entry_stub.end()),
            (std::vector<uint8_t>{0xBC, 0xDB, 0x15, 0xE8, 0xE6, 0x01, 0xB8, 0x00, 0x4C, 0xCD, 0x21,
                                  0xCD, 0x20, 0x90}));
  // At 02ECh: mov dx,02F4h; mov ah,09h; int 21h; ret; then the '$' message.
  const std::vector<uint8_t>& start_up = code.regions[0];
  ASSERT_GE(start_up.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(start_up.begin(), start_up.begin() + 8),
            (std::vector<uint8_t>{0xBA, 0xF4, 0x02, 0xB4, 0x09, 0xCD, 0x21, 0xC3}));
  EXPECT_EQ(std::string(start_up.begin() + 8, start_up.end()),
            "docshow: the viewer code is not built into this image yet.\r\n$");
  for (size_t i = 0; i < std::size(kCodeRegions); ++i) {
    EXPECT_LE(code.regions[i].size(), kCodeRegions[i].size) << "region " << i;
  }
  for (uint16_t handler : code.command_table) {
    EXPECT_EQ(handler, 0x02EC);
  }
}

}  // namespace
}  // namespace docshow::image
