/*
 * Builds the page in one pass over the template: text between placeholders is copied, and each
 * known placeholder gives way to its value, encoded for the place it goes to. Output is only
 * appended and the scan goes on in the template, so a value that itself contains "{{" is never
 * expanded.
 */
#include "hosts/web/html_page.h"

namespace docshow::hosts {
namespace {

std::string EscapeHtml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A script element ends at the first "</script" in it, whatever the script means by it; "<\/"
// means the same as "</" in every place of JavaScript where the sequence can stand.
std::string ScriptSafe(std::string_view script) {
  std::string out;
  out.reserve(script.size());
  for (size_t k = 0; k < script.size(); ++k) {
    out += script[k];
    // The backslash goes in right after the '<' and the '/' follows in the next round. The length
    // check keeps a '<' at the very end from reading past the view.
    if (script[k] == '<' && k + 1 < script.size() && script[k + 1] == '/') {
      out += '\\';
    }
  }
  return out;
}

}  // namespace

std::string Base64(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounded up to whole groups of three: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t k = 0; k < bytes.size(); k += 3) {
    const size_t left = bytes.size() - k;
    // Missing bytes count as zero, and their digits become '='. "MZ" gives 0x4D5A00, whose six-bit
    // digits 19, 21 and 40 are "TVo", then one '='.
    const uint32_t group = uint32_t{bytes[k]} << 16 | (left > 1 ? uint32_t{bytes[k + 1]} << 8 : 0) |
                           (left > 2 ? bytes[k + 2] : 0);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += left > 1 ? kDigits[group >> 6 & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

std::string BuildHtmlPage(std::string_view page_template, std::string_view viewer_script,
                          std::span<const uint8_t> image, std::string_view title, bool monochrome) {
  std::string out;
  out.reserve(page_template.size() + viewer_script.size() + image.size() * 4 / 3 + 64);
  size_t at = 0;
  while (at < page_template.size()) {
    const size_t open = page_template.find("{{", at);
    // With no "{{" left, or one that is never closed, `close` is npos and the rest of the template
    // is copied unchanged.
    const size_t close = open == std::string_view::npos ? open : page_template.find("}}", open);
    if (close == std::string_view::npos) {
      out += page_template.substr(at);
      break;
    }
    out += page_template.substr(at, open - at);
    const std::string_view name = page_template.substr(open + 2, close - open - 2);
    if (name == "TITLE") {
      out += EscapeHtml(title);
    } else if (name == "IMAGE_BASE64") {
      out += Base64(image);
    } else if (name == "MONOCHROME") {
      out += monochrome ? "true" : "false";
    } else if (name == "VIEWER_SCRIPT") {
      out += ScriptSafe(viewer_script);
    } else {
      out += page_template.substr(open, close + 2 - open);
    }
    at = close + 2;
  }
  return out;
}

}  // namespace docshow::hosts
