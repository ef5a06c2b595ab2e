// The document image: where every field of the program's one 64 KB segment lives.
//
// A document image is a DOS EXE whose load image starts at in-segment offset 0x0100 (just
// behind the program segment prefix) and forms one segment with the PSP, exactly as a COM
// program does. All offsets are in-segment offsets; the file offset of a byte of the load image
// is its in-segment offset minus kFileToSegment. Words are little-endian.
//
// The numbers themselves live in layout.table, which the build turns into layout_table.h here
// and into layout.inc for the image's 8086 code, so that both always agree. This header adds
// only what follows from them.
#pragma once

#include <cstdint>
#include <iterator>

#include "image/layout_table.h"

namespace docshow::image {

inline constexpr CodeRegion kEntryStubRegion{kEntryStub, kEntryStubSize};

inline constexpr uint16_t kCommandTableEntries = kCommandTableSize / 2;
static_assert(kCommandTableEntries == kCommandCount, "a CommandTable entry for every command");
static_assert(std::size(kCommandScanCodes) == kScanCodeTableSize,
              "a ScanCodeTable byte for every command but the label jump");
static_assert(kStackArea + kStackAreaSize == kStackTop, "the stack grows down from its top");

// TextLength + 2 * LineTableCount may not exceed this: the image must end inside the segment.
inline constexpr uint32_t kMaxTextAndTable = 0x10000 - kTextStart;  // 59,544 bytes
inline constexpr uint32_t kMaxPreparedTextAndTable = kMaxTextAndTable - kEntryStackReserve;

}  // namespace docshow::image
