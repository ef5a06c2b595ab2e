// The warnings that docshow make prints about the text it has made an image of.
#pragma once

#include <string>
#include <vector>

#include "hosts/prepare/document_maker.h"

namespace docshow::lint {

// docshow lint's warnings (not its notes) about `made`, one "FILE:LINE:COL: warning: ..." each.
std::vector<std::string> MakeWarnings(const prepare::TextOptions& options,
                                      const prepare::MadeDocument& made);

}  // namespace docshow::lint
