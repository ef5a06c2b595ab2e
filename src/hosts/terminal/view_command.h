// docshow view: a document shown in the terminal.
#pragma once

namespace CLI {
class App;
}

namespace docshow::hosts {

// Adds view to `app`; when it runs, it leaves its exit code in `exit_code`.
void AddViewCommand(CLI::App& app, int& exit_code);

}  // namespace docshow::hosts
