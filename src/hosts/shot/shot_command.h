// docshow shot: pictures of a document's screen.
#pragma once

namespace CLI {
class App;
}

namespace docshow::hosts {

// Adds shot to `app`; when it runs, it leaves its exit code in `exit_code`.
void AddShotCommand(CLI::App& app, int& exit_code);

}  // namespace docshow::hosts
