// What docshow make prints of lint's findings about the text it makes an image of.
#pragma once

#include <memory>

#include "hosts/prepare/make_report.h"

namespace docshow::lint {

// Lint's errors and warnings (not its notes), with lint's -W, --no-caret, --format and
// --max-errors, on standard error.
std::unique_ptr<prepare::MakeReport> MakeLintReport();

}  // namespace docshow::lint
