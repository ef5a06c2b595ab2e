// The document text of an image in the form people edit it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace docshow::prepare {

// Document text (PC characters, CR LF lines) as UTF-8 with LF line ends. Bytes 0x80..0xFF and
// the control bytes the PC shows as symbols (☺, ►, ⌂...) become their glyphs; ASCII, NUL and
// tabs stay as they are, so that ConvertSourceText turns the result back into the same bytes
// (tabs too, with keep_tabs).
std::string ToUtf8Text(std::span<const uint8_t> document_text);

}  // namespace docshow::prepare
