/*
 * Cuts the document text out of an image file, using the length CheckImageLayout reports.
 */
#include "image/extract.h"

#include "image/check.h"
#include "image/layout.h"

namespace docshow::image {

Result<std::vector<uint8_t>> ExtractText(std::span<const uint8_t> file) {
  Result<ImageInfo> info = CheckImageLayout(file);
  if (!info) {
    return info.error();
  }
  // subspan checks no bounds, so the layout check must pass first.
  const auto text = file.subspan(kTextStart - kFileToSegment, info->text_length);
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace docshow::image
