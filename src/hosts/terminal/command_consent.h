// Asking the reader, on the real terminal, whether a document's command may run.
#pragma once

#include <string>
#include <string_view>

#include "hosts/run/command_text.h"
#include "hosts/terminal/terminal_session.h"

namespace docshow::hosts {

// Writes the question, with the command as PrintableCommand shows it, to the session's terminal
// (which must be in the shell's own mode, the display suspended) and reads one line of answer.
// Keys typed before the question was shown, and keys that keep coming after it (typed ahead at
// typing speed, before anyone could have read it), are thrown away: the prompt for the answer
// appears once the keyboard has been still for half a second, and only keys typed after it count.
// Returns
// whether the answer is an explicit yes; the end of input is a no. Throws EndedBySignal for an
// ending signal (Ctrl-C at the question ends docshow); a stop request stops docshow and asks
// again once it goes on.
bool AskToRunCommand(TerminalSession& session, std::string_view command);

// The line that tells the reader a command was not run, with the reason given.
std::string RefusedCommandLine(std::string_view command, std::string_view reason);

}  // namespace docshow::hosts
