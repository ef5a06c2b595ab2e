// Running a document's command line on the real terminal.
#pragma once

#include <string_view>

#include "hosts/shell/shell_process.h"
#include "hosts/terminal/terminal_session.h"

namespace docshow::hosts {

// Runs `command` with /bin/sh -c in a process group of its own (StartShell), which gets the
// terminal's foreground for as long as the shell runs, and waits for the shell to end; what it
// leaves running goes to `groups`, which ends it when docshow leaves. Ctrl-C and Ctrl-Z on the
// terminal reach the command, not the viewer; a command that stops stops docshow with it, and
// both go on together. A command that cannot be started is passed over.
//
// An ending signal that reaches docshow meanwhile (SIGINT, SIGTERM, SIGHUP, SIGQUIT) is passed to
// the command's whole group, which is then killed, the terminal is taken back, and EndedBySignal
// is thrown: nothing the command started outlives docshow.
void RunShellCommandLine(TerminalSession& session, std::string_view command, CommandGroups& groups);

}  // namespace docshow::hosts
