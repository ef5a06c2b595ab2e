#include "hosts/prepare/source_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "image/cp437.h"
#include "image/utf8.h"

namespace docshow::prepare {
namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kDosEndOfFile = 0x1A;
constexpr uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

struct Decoded {
  char32_t code_point;
  size_t length;
};

// The well-formed UTF-8 sequence at bytes[0], if there is one.
std::optional<Decoded> DecodeUtf8(std::span<const uint8_t> bytes) {
  const image::Utf8Decoding decoding = image::DecodeUtf8(bytes);
  if (decoding.status != image::Utf8Decoding::Status::kDecoded) {
    return std::nullopt;
  }
  return Decoded{decoding.code_point, decoding.length};
}

// Whether every byte of `bytes` from 0x80 up belongs to a well-formed UTF-8 sequence.
bool IsUtf8Throughout(std::span<const uint8_t> bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const std::optional<Decoded> decoded = DecodeUtf8(bytes.subspan(i));
    if (!decoded) {
      return false;
    }
    i += decoded->length;
  }
  return true;
}

std::string Unmappable(char32_t code_point, std::span<const uint8_t> sequence) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return std::string(name) + " '" + std::string(sequence.begin(), sequence.end()) +
         "' has no character in the PC character set (code page 437)";
}

// Converts one line's characters (no line ends in `line`), expanding tabs unless told not to.
// In a text that is UTF-8 throughout, a character without a PC glyph is an error, returned
// without its line number. In one that is not, such a sequence is most likely PC characters that
// happen to look like UTF-8 ("═╗" is CD BB, which decodes to U+037B), and its bytes are kept.
Result<std::vector<uint8_t>> ConvertLine(std::span<const uint8_t> line,
                                         const SourceTextOptions& options, bool utf8_throughout) {
  const auto tab_width = static_cast<size_t>(std::max(options.tab_width, 1));
  std::vector<uint8_t> out;
  size_t column = 1;  // of the source line, for messages
  for (size_t i = 0; i < line.size(); ++column) {
    const uint8_t byte = line[i];
    if (byte == kTab && !options.keep_tabs) {
      do {
        out.push_back(' ');
      } while (out.size() % tab_width != 0);
      ++i;
      continue;
    }
    const std::optional<Decoded> decoded = byte < 0x80 ? std::nullopt : DecodeUtf8(line.subspan(i));
    if (!decoded) {
      out.push_back(byte);  // ASCII, or a byte that is already a PC character
      ++i;
      continue;
    }
    const std::optional<uint8_t> pc = image::UnicodeToCp437(decoded->code_point);
    if (!pc && !utf8_throughout) {
      out.insert(out.end(), line.begin() + i, line.begin() + i + decoded->length);
      i += decoded->length;
      continue;
    }
    if (!pc) {
      return Error{"column " + std::to_string(column) + ": " +
                   Unmappable(decoded->code_point, line.subspan(i, decoded->length))};
    }
    out.push_back(*pc);
    i += decoded->length;
  }
  return out;
}

}  // namespace

Result<std::vector<uint8_t>> ConvertSourceText(std::span<const uint8_t> source,
                                               const SourceTextOptions& options) {
  if (source.size() >= 3 &&
      std::equal(std::begin(kByteOrderMark), std::end(kByteOrderMark), source.begin())) {
    source = source.subspan(3);
  }
  if (!source.empty() && source.back() == kDosEndOfFile) {
    source = source.first(source.size() - 1);
  }
  const bool utf8_throughout = IsUtf8Throughout(source);
  std::vector<uint8_t> text;
  text.reserve(source.size() + source.size() / 16);
  size_t line_number = 1;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = pos;
    while (end < source.size() && source[end] != kCr && source[end] != kLf) {
      ++end;
    }
    Result<std::vector<uint8_t>> line =
        ConvertLine(source.subspan(pos, end - pos), options, utf8_throughout);
    if (!line) {
      return Error{"line " + std::to_string(line_number) + ", " + line.error().message};
    }
    text.insert(text.end(), line->begin(), line->end());
    text.push_back(kCr);
    text.push_back(kLf);
    // CR LF, a lone LF or a lone CR: one line end each.
    pos = end;
    if (pos < source.size()) {
      const bool cr_lf = source[pos] == kCr && pos + 1 < source.size() && source[pos + 1] == kLf;
      pos += cr_lf ? 2 : 1;
    }
    ++line_number;
  }
  return text;
}

Result<std::vector<uint8_t>> ConvertLineText(std::string_view text) {
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  for (uint8_t byte : bytes) {
    if (byte == kCr || byte == kLf) {
      return Error{"a line break cannot stand in it"};
    }
  }
  return ConvertLine(bytes, SourceTextOptions{.keep_tabs = true}, IsUtf8Throughout(bytes));
}

}  // namespace docshow::prepare
