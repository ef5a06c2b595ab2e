// Running a command line on the real terminal.
#pragma once

#include <string_view>

namespace docshow::hosts {

// Runs `command` with /bin/sh -c and waits for it to end; returns its wait status, or -1 when it
// could not be started. Meanwhile, as system() does, SIGINT and SIGQUIT are ignored, so that
// Ctrl-C ends the command rather than the viewer, and SIGTSTP stops the viewer with the command.
// The command gets every signal in its default state and an empty signal mask.
int RunShellCommandLine(std::string_view command);

}  // namespace docshow::hosts
