// docshow play: a document played headless with scripted keys.
#pragma once

namespace CLI {
class App;
}

namespace docshow::hosts {

// Adds play to `app`; when it runs, it leaves its exit code in `exit_code`.
void AddPlayCommand(CLI::App& app, int& exit_code);

}  // namespace docshow::hosts
