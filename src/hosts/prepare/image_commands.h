// docshow make, check and extract: the commands of the preparation tool.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hosts/prepare/document_maker.h"

namespace CLI {
class App;
}

namespace docshow::hosts {

// What make says about a text it has made an image of: one "FILE:LINE:COL: warning: MESSAGE"
// line each (docshow lint's warnings). Given by the program, so that make need not link the
// player that lint runs.
using MakeWarnings = std::function<std::vector<std::string>(const prepare::TextOptions&,
                                                            const prepare::MadeDocument&)>;

// Adds make, check and extract to `app`; the one that runs leaves its exit code in `exit_code`.
// make prints `warnings` when given.
void AddImageCommands(CLI::App& app, int& exit_code, MakeWarnings warnings = {});

}  // namespace docshow::hosts
