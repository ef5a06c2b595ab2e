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
    ++i;
    starts.push_back(static_cast<uint32_t>(i + 1));
  }
  if (starts.back() != text.size()) {
    return Error{line() + ", the last, does not end with CR LF"};
  }
  const uint64_t needed = text.size() + 2 * starts.size();
  if (needed > kMaxPreparedTextAndTable) {
    return Error{"the text and its LineTable need " + Grouped(needed) + " bytes; the limit is " +
                     Grouped(kMaxPreparedTextAndTable) + " (the segment's last " +
                     std::to_string(kEntryStackReserve) +
                     " bytes are the stack DOS starts it with)",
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
