// Lines wider than the screen: the viewer cuts them at column 80 until the reader moves sideways.
#include <string>

#include "hosts/lint/document.h"
#include "hosts/lint/warning_ids.h"
#include "screen/screen.h"

namespace docshow::lint {

void CheckLineWidths(const Document& document, std::vector<Finding>& findings) {
  for (size_t k = 0; k < document.lines.size(); ++k) {
    const codes::ScannedLine& line = document.lines[k];
    if (line.width > screen::kColumns) {
      findings.push_back({Severity::kNote, document.At(k, line.character_bytes[screen::kColumns]),
                          "the line is " + std::to_string(line.width) +
                              " columns wide: the reader must move sideways to see past column " +
                              std::to_string(screen::kColumns),
                          std::string(warning::kWideLine)});
    }
  }
}

}  // namespace docshow::lint
