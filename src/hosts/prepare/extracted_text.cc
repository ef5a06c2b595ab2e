#include "hosts/prepare/extracted_text.h"

#include "image/cp437.h"

namespace docshow::prepare {

std::string ToUtf8Text(std::span<const uint8_t> document_text) {
  std::string out;
  out.reserve(document_text.size() + document_text.size() / 4);
  for (size_t i = 0; i < document_text.size(); ++i) {
    const uint8_t byte = document_text[i];
    if (byte == 0x0D && i + 1 < document_text.size() && document_text[i + 1] == 0x0A) {
      continue;  // the LF behind it ends the line
    }
    // A tab goes out as a tab, the line feed and NUL as themselves; the PC's other control bytes
    // as their symbols, which make turns back into the same bytes.
    const bool kept = byte == '\t' || byte == 0x0A || byte == 0x0D || byte == 0;
    if (byte < 0x80 && (kept || !image::IsCp437ControlGlyph(byte))) {
      out.push_back(static_cast<char>(byte));
    } else {
      image::AppendUtf8(image::Cp437ToUnicode(byte), out);
    }
  }
  return out;
}

}  // namespace docshow::prepare
