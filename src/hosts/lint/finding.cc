/*
 * Builds a finding's text in layers: FormatFinding puts severity and message after the place from
 * PlaceOf.
 */
#include "hosts/lint/finding.h"

namespace docshow::lint {

const char* SeverityName(Severity severity) {
  // Indexed by the value of Severity, so the names must follow the enum's order.
  static constexpr const char* kNames[] = {"error", "warning", "note"};
  return kNames[static_cast<int>(severity)];
}

std::string PlaceOf(const std::string& file, const Finding& finding) {
  return file + ":" + std::to_string(finding.position.line) + ":" +
         std::to_string(finding.position.column) + ":";
}

std::string FormatFinding(const std::string& file, const Finding& finding) {
  return PlaceOf(file, finding) + " " + SeverityName(finding.severity) + ": " + finding.message;
}

}  // namespace docshow::lint
