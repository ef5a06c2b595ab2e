// The web page of a document image: one HTML file with the web viewer and the image inside.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace docshow::hosts {

// `page_template` with its placeholders filled: {{TITLE}} with `title` (UTF-8, escaped for HTML),
// {{IMAGE_BASE64}} with the image's bytes in base64, {{MONOCHROME}} with true or false, and
// {{VIEWER_SCRIPT}} with `viewer_script` (made safe to stand inside a script element). Only the
// template's own placeholders are filled, never text that filling one brought in.
std::string BuildHtmlPage(std::string_view page_template, std::string_view viewer_script,
                          std::span<const uint8_t> image, std::string_view title, bool monochrome);

// `bytes` in base64 (RFC 4648, with padding).
std::string Base64(std::span<const uint8_t> bytes);

}  // namespace docshow::hosts
