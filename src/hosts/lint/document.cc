/*
 * Gives the checks access to a document by line and byte, and runs them all. Scan must come first,
 * since Line, Reads and Quote work from the tables it fills. LintDocument then lets the checks add
 * to one list and sorts it by place.
 */
#include "hosts/lint/document.h"

#include <algorithm>
#include <tuple>

#include "image/cp437.h"
#include "image/layout.h"

namespace docshow::lint {

void Document::Scan() {
  lines = codes::ScanDocument(text);
  line_bytes_.clear();
  for (const std::span<const uint8_t> line : codes::SplitLines(text)) {
    // Offsets, not spans, so that a copy of the Document does not point into the text of another.
    line_bytes_.emplace_back(static_cast<size_t>(line.data() - text.data()), line.size());
  }
}

std::span<const uint8_t> Document::Line(size_t line) const {
  if (line >= line_bytes_.size()) {
    return {};
  }
  return std::span<const uint8_t>(text).subspan(line_bytes_[line].first, line_bytes_[line].second);
}

bool Document::Reads(const codes::DocumentCode& code, size_t from) const {
  if (code.column < from) {
    return false;
  }
  const std::vector<size_t>& placed = lines[code.line].character_bytes;
  const auto first = std::lower_bound(placed.begin(), placed.end(), from);
  // Fewer than 80 characters from `from` on means the line is read to its end. With exactly 80, at
  // bytes 0 to 79, a code at byte 80 fails the test below.
  if (placed.end() - first < static_cast<std::ptrdiff_t>(image::kColumns)) {
    return true;
  }
  return code.column <= *(first + image::kColumns - 1);
}

std::string Document::Quote(size_t line, size_t byte, size_t length) const {
  const std::span<const uint8_t> bytes = Line(line);
  // Clamped first, so the subtraction cannot wrap: on a 10-byte line, byte 8 and length 5 quote 2
  // bytes.
  byte = std::min(byte, bytes.size());
  return image::Cp437ToUtf8(bytes.subspan(byte, std::min(length, bytes.size() - byte)));
}

Finding WarningAt(const Document& document, const codes::DocumentCode& code, std::string_view id,
                  std::string message, std::string hint) {
  return {Severity::kWarning, document.At(code), std::move(message), std::string(id),
          std::move(hint)};
}

std::vector<Finding> LintDocument(const Document& document) {
  std::vector<Finding> findings = document.conversion;
  CheckCodes(document, findings);
  CheckLabels(document, findings);
  CheckLineWidths(document, findings);
  CheckReach(document, findings);
  CheckRestarts(document, findings);
  // Stable, so findings at one place keep the order of the checks.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return std::tie(a.position.line, a.position.column) <
           std::tie(b.position.line, b.position.column);
  });
  return findings;
}

}  // namespace docshow::lint
