// Checking that a file is a document image.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "image/result.h"

namespace docshow::image {

struct ImageInfo {
  std::string title;  // the shown bytes of TitleField, zero bytes as spaces, trimmed
  uint16_t text_length = 0;
  uint16_t line_table_count = 0;
  uint16_t line_table_offset = 0;
  uint32_t file_size = 0;
  uint32_t line_count() const { return line_table_count - 1u; }
};

// Whether the file starts as a DOS program does ("MZ"): an image, or a try at one, rather than
// a text.
bool HasProgramSignature(std::span<const uint8_t> file);

// Checks the MZ header and every invariant of a document image: the header's computed fields
// agree with the file size, the fixed part is the one every image carries, the LineTable follows
// the text and marks every CR LF, and the image ends inside its 64 KB segment. The error names
// the first thing found broken.
Result<ImageInfo> CheckImage(std::span<const uint8_t> file);

// CheckImage, except that the image's own 8086 code (entry stub, code regions, CommandTable) may
// be another build's: what the viewer on the emulated PC, which runs none of that code, needs of
// an image. So an image made by another version of docshow still shows.
Result<ImageInfo> CheckImageForViewer(std::span<const uint8_t> file);

// For an image that CheckImageForViewer accepts: the in-segment offset of the first byte in which
// its own 8086 code differs from this build's (another build of docshow or another tool made
// it, or it was altered), or nothing when the code is this docshow's.
std::optional<uint32_t> ForeignViewerCodeOffset(std::span<const uint8_t> file);

// CheckImage without comparing the fixed part to this build's: accepts an image whose viewer
// code or fixed data another build of docshow made, as long as its header, TitleField, size
// words, text and LineTable are sound. For reading the document out of an image.
Result<ImageInfo> CheckImageLayout(std::span<const uint8_t> file);

}  // namespace docshow::image
