// docshow html: a document as one web page.
#pragma once

namespace CLI {
class App;
}

namespace docshow::hosts {

// Adds html to `app`; when it runs, it leaves its exit code in `exit_code`.
void AddHtmlCommand(CLI::App& app, int& exit_code);

}  // namespace docshow::hosts
