// docshow view: a document shown in the terminal.
#pragma once

#include "hosts/prepare/text_findings.h"

namespace CLI {
class App;
}

namespace docshow::hosts {

// Adds view to `app`; when it runs, it leaves its exit code in `exit_code`. view --watch lists
// what `lint` finds in the watched text below the screen.
void AddViewCommand(CLI::App& app, int& exit_code, prepare::TextLinter lint);

}  // namespace docshow::hosts
