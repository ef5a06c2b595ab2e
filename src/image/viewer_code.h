// The image's own 8086 code: the bytes that fill the entry stub, the code regions and the
// CommandTable of the fixed part, so that the same file also runs on real DOS.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "image/layout.h"

namespace docshow::image {

struct ViewerCode {
  std::array<uint8_t, kEntryStubSize> entry_stub{};
  // One entry per kCodeRegions entry, each at most that region's size (the rest is zero-filled).
  std::array<std::vector<uint8_t>, std::size(kCodeRegions)> regions;
  // In-segment offsets of the 16 command handlers, in CommandIndex order.
  std::array<uint16_t, kCommandTableEntries> command_table{};
};

// The code that docshow make puts into every image.
const ViewerCode& BuiltInViewerCode();

}  // namespace docshow::image
