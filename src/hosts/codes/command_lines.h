// The command lines a document runs on the host ("~/X{...}"), so that a reader can see them
// before viewing it, and the form in which docshow shows a command to the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace docshow::codes {

struct CommandLine {
  size_t line = 0;            // document line, from 0
  size_t column = 0;          // byte index of the code's tilde
  std::vector<uint8_t> text;  // the command as the viewer hands it on (PC characters)
  bool too_long = false;      // longer than the viewer runs (it runs none then, on DOS too)
  // Read as a command only when drawing starts inside the line (LeftOffset after a sideways
  // move or a label jump); drawn from the line's start, its bytes are text or part of another
  // code.
  bool mid_line_only = false;
};

// Every command that drawing can reach from any starting column of a line: each "~/X{" byte
// sequence of `text` (PC characters, CR LF lines), wherever it stands, in text order. An "~/X"
// without '{' runs nothing.
std::vector<CommandLine> FindCommandLines(std::span<const uint8_t> text);

// `command` as it can be shown on a terminal without the terminal obeying it: printable ASCII as
// it is; every other byte (control characters, escape sequences, PC characters above 0x7E) as
// \xHH, and then a backslash as \\, so that the text shown stands for exactly one command.
std::string PrintableCommand(std::string_view command);

}  // namespace docshow::codes
