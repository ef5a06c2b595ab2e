/*
 * Checks that a text consists of CR LF lines and turns it into the LineTable in one pass. Line
 * starts are gathered as 32-bit text offsets and become 16-bit in-segment offsets only after the
 * size check, which keeps them from overflowing.
 */
#include "image/line_table.h"

#include <string>

#include "image/coding.h"
#include "image/format.h"
#include "image/layout.h"

namespace docshow::image {
namespace {}  // namespace

Result<std::vector<uint16_t>> BuildLineTable(std::span<const uint8_t> text) {
  std::vector<uint32_t> starts{0};
  // The line being read, counted from 1 as messages count lines.
  const auto line = [&starts] { return "line " + std::to_string(starts.size()); };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == kLf) {
      return Error{line() + " holds an LF without a CR before it"};
    }
    if (text[i] != kCr) {
      continue;
    }
    if (i + 1 == text.size() || text[i + 1] != kLf) {
      return Error{line() + " holds a CR without an LF after it"};
    }
    // Steps over the LF of the pair, so the LF check above meets only bare ones.
    ++i;
    starts.push_back(static_cast<uint32_t>(i + 1));
  }
  // An empty text passes, as 0 equals 0, and yields a single entry.
  if (starts.back() != text.size()) {
    return Error{line() + ", the last, does not end with CR LF"};
  }
  // For 12 bytes in three lines this is 12 + 2 * 4 = 20.
  const uint64_t needed = text.size() + 2 * starts.size();
  if (needed > kMaxPreparedTextAndTable) {
    // In the author's words: the table of line starts is the viewer's own business.
    return Error{
        "the text is too long for a document image: with 4 bytes a line beside its "
        "characters it takes " +
            Grouped(needed) + " bytes, " + Grouped(needed - kMaxPreparedTextAndTable) +
            " more than the " + Grouped(kMaxPreparedTextAndTable) + " an image holds",
        ErrorKind::kDoesNotFit};
  }
  std::vector<uint16_t> table;
  table.reserve(starts.size());
  for (uint32_t start : starts) {
    table.push_back(static_cast<uint16_t>(kTextStart + start));
  }
  return table;
}

}  // namespace docshow::image
