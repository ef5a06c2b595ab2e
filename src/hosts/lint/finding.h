// What docshow lint reports: a place in the author's text, how serious it is, and why.
#pragma once

#include <string>

#include "hosts/codes/source_positions.h"

namespace docshow::lint {

enum class Severity {
  kError,    // stops docshow make
  kWarning,  // the document will not do what it seems to
  kNote,     // worth knowing, but often meant
};

struct Finding {
  Severity severity = Severity::kWarning;
  codes::SourcePosition position;
  std::string message;
  // The name -W options know it by (warning_ids.h); empty for an error, which nothing turns off.
  std::string id = {};
  // How to mend it, where there is one clear way: shown as a note after the finding.
  std::string hint = {};
};

// "error", "warning" or "note", as compilers say it.
const char* SeverityName(Severity severity);

// "FILE:LINE:COL:", the place editors jump to.
std::string PlaceOf(const std::string& file, const Finding& finding);

// "FILE:LINE:COL: warning: MESSAGE", the form compilers use (without the [-Wid] and the caret
// lines that DiagnosticPrinter adds).
std::string FormatFinding(const std::string& file, const Finding& finding);

}  // namespace docshow::lint
