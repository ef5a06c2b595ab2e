// docshow lint: what in a document will not do what it seems to.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/prepare/text_findings.h"

namespace CLI {
class App;
}

namespace docshow::hosts {

// Adds lint to `app`; when it runs, it leaves its exit code in `exit_code`.
void AddLintCommand(CLI::App& app, int& exit_code);

// What docshow lint reports for `file`, the bytes of options.text_path, with lint's default
// options: a prepare::TextLinter.
prepare::TextFindings LintFindings(const prepare::TextOptions& options,
                                   const std::vector<uint8_t>& file);

}  // namespace docshow::hosts
