// docshow lint: what in a document will not do what it seems to.
#pragma once

namespace CLI {
class App;
}

namespace docshow::hosts {

// Adds lint to `app`; when it runs, it leaves its exit code in `exit_code`.
void AddLintCommand(CLI::App& app, int& exit_code);

}  // namespace docshow::hosts
