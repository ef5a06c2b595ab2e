// Running a document's command line on the real terminal.
#pragma once

#include <string_view>

#include "hosts/terminal/terminal_session.h"

namespace docshow::hosts {

// Runs `command` with /bin/sh -c in a process group of its own, which gets the terminal's
// foreground for as long as it runs, and waits for it to end; returns its wait status, or -1 when
// it could not be started. Ctrl-C and Ctrl-Z on the terminal reach the command, not the viewer;
// a command that stops stops docshow with it, and both go on together.
//
// An ending signal that reaches docshow meanwhile (SIGINT, SIGTERM, SIGHUP, SIGQUIT) is passed to
// the command's whole group, which is then killed, the terminal is taken back, and EndedBySignal
// is thrown: nothing the command started outlives docshow.
int RunShellCommandLine(TerminalSession& session, std::string_view command);

}  // namespace docshow::hosts
