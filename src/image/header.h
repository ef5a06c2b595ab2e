// The 64-byte MZ header of a document image.
//
// Every field but three is the same in every image: the image loads as one segment with its PSP
// (CS = SS = 0xFFF0 relative to the load segment, IP 0x0100, SP 0xFFFE) and has no relocations.
// The three others follow from the file size alone.
#pragma once

#include <array>
#include <cstdint>

#include "image/layout.h"

namespace docshow::image {

struct HeaderSizes {
  uint16_t last_page_bytes = 0;       // file size mod 512
  uint16_t page_count = 0;            // file size / 512, rounded up
  uint16_t min_extra_paragraphs = 0;  // what the load image lacks of a whole 64 KB segment
};

// The size fields for a document image file of `file_size` bytes. The caller keeps the file
// within one segment: kHeaderSize < file_size <= 0x10000 - kLoadImageStart + kHeaderSize.
HeaderSizes ComputeHeaderSizes(uint32_t file_size);

// The whole header of a document image file of `file_size` bytes (same bounds).
std::array<uint8_t, kHeaderSize> BuildHeader(uint32_t file_size);

}  // namespace docshow::image
