/*
 * Assembles a document image file from header, fixed part, text and line table, laid end to end.
 * What can fail runs first, so an error returns before the file is allocated. The fixed part
 * arrives with its title and size words zero, and they are patched in the finished buffer.
 * Positions are reckoned within the segment and become file offsets by subtracting kFileToSegment.
 */
#include "image/image_builder.h"

#include <algorithm>
#include <string>

#include "image/coding.h"
#include "image/fixed_part.h"
#include "image/format.h"
#include "image/header.h"
#include "image/layout.h"
#include "image/line_table.h"

namespace docshow::image {

Result<std::vector<uint8_t>> BuildImage(std::span<const uint8_t> text,
                                        std::span<const uint8_t> title,
                                        std::span<const uint8_t> banner, const ViewerCode& code) {
  if (title.size() > kTitleWidth) {
    return Error{"the title is " + std::to_string(title.size()) + " characters; the limit is " +
                     std::to_string(kTitleWidth),
                 ErrorKind::kDoesNotFit};
  }
  Result<std::vector<uint16_t>> line_table = BuildLineTable(text);
  if (!line_table) {
    return line_table.error();
  }
  Result<FixedPart> fixed_part = BuildFixedPart(banner, code);
  if (!fixed_part) {
    return fixed_part.error();
  }

  const uint32_t line_table_offset = kTextStart + static_cast<uint32_t>(text.size());
  const uint32_t image_end = line_table_offset + 2 * static_cast<uint32_t>(line_table->size());
  // The header's size words and the 16-bit casts below hold only while the image ends within the
  // segment.
  const uint32_t file_size = image_end - kFileToSegment;

  std::vector<uint8_t> file(file_size);
  const std::array<uint8_t, kHeaderSize> header = BuildHeader(file_size);
  std::copy(header.begin(), header.end(), file.begin());
  std::copy(fixed_part->begin(), fixed_part->end(),
            file.begin() + (kLoadImageStart - kFileToSegment));

  // The document's own fields of the fixed part.
  const auto at = [](uint32_t segment_offset) { return segment_offset - kFileToSegment; };
  // The odd byte of fill, if any, goes to the right.
  const auto left_fill = static_cast<uint32_t>(kTitleWidth - title.size()) / 2;
  // This must follow the fixed part's copy, which would zero the title again. With three bytes to
  // spare, left_fill is 1 and two zeros stay on the right.
  std::copy(title.begin(), title.end(), file.begin() + at(kTitleField + left_fill));
  PutWord(file, at(kTextLength), static_cast<uint16_t>(text.size()));
  PutWord(file, at(kLineTableCount), static_cast<uint16_t>(line_table->size()));
  // Stored as an in-segment offset, not a file position.
  PutWord(file, at(kLineTableOffset), static_cast<uint16_t>(line_table_offset));

  std::copy(text.begin(), text.end(), file.begin() + at(kTextStart));
  for (size_t k = 0; k < line_table->size(); ++k) {
    PutWord(file, at(line_table_offset) + 2 * k, (*line_table)[k]);
  }
  return file;
}

}  // namespace docshow::image
