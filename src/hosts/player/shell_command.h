// Running a command line on the host for the emulated command interpreter.
#pragma once

#include <string>
#include <string_view>

#include "hosts/shell/shell_process.h"

namespace docshow::hosts {

// Runs `command` with /bin/sh -c in `working_directory`, with no input (stdin is /dev/null), in a
// process group of its own (StartShell), and returns what it wrote to stdout and stderr,
// interleaved as written, until the shell exited: a background job it started is not waited for,
// its group goes to `groups`, which ends it when docshow leaves. A command that cannot be started
// gives a line that says why, as a shell would.
std::string RunShellCapturingOutput(std::string_view command, const std::string& working_directory,
                                    CommandGroups& groups);

// The output of a host command as the emulated console wants it: LF turned into CR LF.
std::string ToConsoleLineEnds(std::string_view output);

}  // namespace docshow::hosts
