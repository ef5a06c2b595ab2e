// What lint says of a text, for a front-end that shows it beside the document (view --watch): a
// function, so that the viewer need not link lint.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/prepare/document_maker.h"

namespace docshow::prepare {

struct TextFindings {
  // Each finding in the line lint prints it in, "FILE:LINE:COL: warning: MESSAGE [-WNAME]", in
  // UTF-8 as lint writes it.
  std::vector<std::string> lines;
  size_t errors = 0;
  size_t warnings = 0;
  size_t notes = 0;
};

// Lint's findings for `file`, the bytes of options.text_path (a text, or an image); none where it
// is no document at all.
using TextLinter =
    std::function<TextFindings(const TextOptions& options, const std::vector<uint8_t>& file)>;

}  // namespace docshow::prepare
