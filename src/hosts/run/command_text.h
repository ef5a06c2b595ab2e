// A document's command line as docshow shows it to the reader, and the reader's answer.
#pragma once

#include <string>
#include <string_view>

#include "hosts/codes/command_lines.h"

namespace docshow::hosts {

// How a command is shown to the reader: codes::PrintableCommand, beside the listing of a
// document's commands that shows them the same way.
using codes::PrintableCommand;

// Whether `answer` (a line as typed, without its line end) is an explicit yes: "y" or "yes" in
// any case, spaces around it allowed. Anything else, an empty line included, is a no.
bool IsExplicitYes(std::string_view answer);

}  // namespace docshow::hosts
