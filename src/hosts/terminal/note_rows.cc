/*
 * Turns UTF-8 lines into rows of PC character bytes that fit a given number of rows and columns.
 * NoteRows decides how many lines to list and passes them, and the closing count, through
 * PcCharacters, which does the conversion and the cut.
 */
#include "hosts/terminal/note_rows.h"

#include <cstdint>
#include <optional>
#include <span>

#include "image/cp437.h"
#include "image/utf8.h"

namespace docshow::hosts {
namespace {

constexpr char kUnshown = '?';

// `line` as PC characters, at most `columns` of them.
std::string PcCharacters(const std::string& line, size_t columns) {
  // Unsigned bytes, so that the comparison with 0x80 holds where char is signed.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  std::string pc;
  for (size_t at = 0; at < bytes.size() && pc.size() < columns;) {
    const uint8_t byte = bytes[at];
    if (byte < 0x80) {
      pc += byte >= 0x20 && byte != 0x7F ? static_cast<char>(byte) : kUnshown;
      ++at;
      continue;
    }
    const image::Utf8Decoding decoded = image::DecodeUtf8(bytes.subspan(at));
    std::optional<uint8_t> character;
    // Code points 80 to 9F are C1 controls: C2 9B decodes to U+009B and becomes '?'.
    if (decoded.status == image::Utf8Decoding::Status::kDecoded && decoded.code_point >= 0xA0) {
      character = image::UnicodeToCp437(decoded.code_point);
    }
    // Every PC byte is a glyph (the terminal is sent the glyph, never the byte).
    pc += character ? static_cast<char>(*character) : kUnshown;
    at += decoded.length;
  }
  return pc;
}

}  // namespace

std::vector<std::string> NoteRows(const std::vector<std::string>& lines, int rows, int columns) {
  std::vector<std::string> shown;
  if (rows <= 0 || columns <= 0) {
    return shown;
  }
  const size_t room = static_cast<size_t>(rows);
  // The count needs a row of its own: 3 lines in 2 rows list 1 and say "and 2 more". `rows` is at
  // least 1 here, so room - 1 cannot wrap.
  const size_t listed = lines.size() <= room ? lines.size() : room - 1;
  for (size_t k = 0; k < listed; ++k) {
    shown.push_back(PcCharacters(lines[k], static_cast<size_t>(columns)));
  }
  if (listed < lines.size()) {
    shown.push_back(PcCharacters("and " + std::to_string(lines.size() - listed) + " more",
                                 static_cast<size_t>(columns)));
  }
  return shown;
}

}  // namespace docshow::hosts
