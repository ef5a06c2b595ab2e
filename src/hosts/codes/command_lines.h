// The command lines a document runs on the host ("~/X{...}"), so that a reader can see them
// before viewing it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hosts/codes/document_codes.h"

namespace docshow::codes {

struct CommandLine {
  size_t line = 0;            // document line, from 0
  size_t column = 0;          // byte index of the code's tilde
  std::vector<uint8_t> text;  // the command as the viewer hands it on (PC characters)
  bool runs = true;           // false for a command too long to be run
};

// Every "~/X" with a braced argument, in text order. An "~/X" without one runs nothing.
std::vector<CommandLine> FindCommandLines(std::span<const ScannedLine> lines);

}  // namespace docshow::codes
