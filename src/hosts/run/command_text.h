// A document's command line as docshow shows it to the reader, and the reader's answer.
#pragma once

#include <string>
#include <string_view>

namespace docshow::hosts {

// `command` as it can be shown on a terminal without the terminal obeying it: printable ASCII as
// it is; every other byte (control characters, escape sequences, PC characters above 0x7E) as
// \xHH, and then a backslash as \\, so that the text shown stands for exactly one command.
std::string PrintableCommand(std::string_view command);

// Whether `answer` (a line as typed, without its line end) is an explicit yes: "y" or "yes" in
// any case, spaces around it allowed. Anything else, an empty line included, is a no.
bool IsExplicitYes(std::string_view answer);

}  // namespace docshow::hosts
