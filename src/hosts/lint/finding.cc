#include "hosts/lint/finding.h"

namespace docshow::lint {

std::string FormatFinding(const std::string& file, const Finding& finding) {
  static constexpr const char* kSeverities[] = {"error", "warning", "note"};
  return file + ":" + std::to_string(finding.position.line) + ":" +
         std::to_string(finding.position.column) + ": " +
         kSeverities[static_cast<int>(finding.severity)] + ": " + finding.message;
}

}  // namespace docshow::lint
