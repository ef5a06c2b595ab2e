// docshow make, check and extract: the commands of the preparation tool.
#pragma once

#include <memory>

namespace CLI {
class App;
}

namespace docshow::prepare {
class MakeReport;
}

namespace docshow::hosts {

// Adds make, check and extract to `app`; the one that runs leaves its exit code in `exit_code`.
// make prints what `report` finds when given (kept apart so that make need not link the player
// that lint runs).
void AddImageCommands(CLI::App& app, int& exit_code,
                      std::shared_ptr<prepare::MakeReport> report = {});

}  // namespace docshow::hosts
