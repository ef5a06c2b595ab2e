#include "hosts/prepare/default_title.h"

#include <string_view>

#include "hosts/prepare/source_text.h"
#include "image/layout.h"

namespace docshow::prepare {
namespace {

constexpr std::string_view kEllipsis = "...";
constexpr uint8_t kSubstitute = '?';

// The bytes of the UTF-8 character that starts at `start` (one byte for anything else).
size_t CharacterLength(std::string_view text, size_t start) {
  size_t end = start + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    ++end;
  }
  return end - start;
}

}  // namespace

std::vector<uint8_t> ShownAsPcCharacters(std::string_view text) {
  std::vector<uint8_t> shown;
  for (size_t start = 0; start < text.size();) {
    const size_t length = CharacterLength(text, start);
    // One character at a time, so that one without a glyph costs only itself.
    const Result<std::vector<uint8_t>> converted = ConvertLineText(text.substr(start, length));
    const bool one_glyph =
        converted && converted->size() == 1 && (*converted)[0] >= 0x20 && (*converted)[0] != 0x7F;
    shown.push_back(one_glyph ? (*converted)[0] : kSubstitute);
    start += length;
  }
  return shown;
}

std::vector<uint8_t> DefaultTitle(std::string_view file_name) {
  std::vector<uint8_t> title = ShownAsPcCharacters(file_name);
  if (title.size() > image::kTitleWidth) {
    title.resize(image::kTitleWidth - kEllipsis.size());
    title.insert(title.end(), kEllipsis.begin(), kEllipsis.end());
  }
  return title;
}

}  // namespace docshow::prepare
