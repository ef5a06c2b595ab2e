// Building a document image file from a prepared text.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "image/result.h"
#include "image/viewer_code.h"

namespace docshow::image {

// The document image file (MZ header, fixed part, text, LineTable) for `text` in PC characters
// with every line ended by CR LF, `title` of at most kTitleWidth PC characters (centred in
// TitleField, the odd byte of fill going to the right), the kBannerBlockSize bytes of `banner`
// and `code`. Fails, saying what is wrong and by how much, if the title is too long, the text is
// not CR LF lines, text and LineTable exceed kMaxPreparedTextAndTable, the banner has the wrong
// size or the code does not fit its regions.
Result<std::vector<uint8_t>> BuildImage(std::span<const uint8_t> text,
                                        std::span<const uint8_t> title,
                                        std::span<const uint8_t> banner, const ViewerCode& code);

}  // namespace docshow::image
