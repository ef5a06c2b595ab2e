/*
 * Derives the size words of an MZ header from the file size and stores them, with the constant
 * words, in a zeroed array.
 */
#include "image/header.h"

#include "image/coding.h"

namespace docshow::image {

// For 1000 bytes, 936 are load image, or 59 paragraphs rounded up; the last page holds 488 bytes
// and the page count is 2. An exact multiple such as 1024 gives 0 last-page bytes with 2 pages,
// which MZ reads as a full last page.
HeaderSizes ComputeHeaderSizes(uint32_t file_size) {
  const uint32_t load_image_bytes = file_size - kHeaderSize;
  const uint32_t load_image_paragraphs = (load_image_bytes + 15) / 16;
  return HeaderSizes{
      .last_page_bytes = static_cast<uint16_t>(file_size % 512),
      .page_count = static_cast<uint16_t>((file_size + 511) / 512),
      // DOS refuses to start the program unless its block covers the whole segment, whose top
      // holds the header's stack.
      .min_extra_paragraphs = static_cast<uint16_t>(kSegmentParagraphs - load_image_paragraphs),
  };
}

std::array<uint8_t, kHeaderSize> BuildHeader(uint32_t file_size) {
  std::array<uint8_t, kHeaderSize> header{};  // the reserved tail 0x1C..0x3F stays zero
  const HeaderSizes sizes = ComputeHeaderSizes(file_size);
  header[kHeaderSignature] = 'M';
  header[kHeaderSignature + 1] = 'Z';
  PutWord(header, kHeaderLastPageBytes, sizes.last_page_bytes);
  PutWord(header, kHeaderPageCount, sizes.page_count);
  PutWord(header, kHeaderRelocationCount, 0);
  PutWord(header, kHeaderParagraphs, kHeaderSize / 16);
  PutWord(header, kHeaderMinExtraParagraphs, sizes.min_extra_paragraphs);
  // The maximum request makes DOS hand over the largest free block.
  PutWord(header, kHeaderMaxExtraParagraphs, 0xFFFF);
  PutWord(header, kHeaderInitialSs, kHeaderSegmentValue);
  PutWord(header, kHeaderInitialSp, kHeaderStackPointer);
  PutWord(header, kHeaderChecksum, 0);
  PutWord(header, kHeaderInitialIp, kHeaderEntryPoint);
  PutWord(header, kHeaderInitialCs, kHeaderSegmentValue);
  // With no relocations, this offset just points past the header.
  PutWord(header, kHeaderRelocationTable, kHeaderSize);
  PutWord(header, kHeaderOverlayNumber, 0);
  return header;
}

}  // namespace docshow::image
