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
};

// "FILE:LINE:COL: warning: MESSAGE", the form compilers use, which editors can jump to.
std::string FormatFinding(const std::string& file, const Finding& finding);

}  // namespace docshow::lint
