#include "hosts/codes/command_lines.h"

#include "hosts/codes/command_letters.h"

namespace docshow::codes {

std::vector<CommandLine> FindCommandLines(std::span<const ScannedLine> lines) {
  const size_t limit = FindCommandLetter('X')->limit;
  std::vector<CommandLine> found;
  for (const ScannedLine& line : lines) {
    for (const DocumentCode& code : line.codes) {
      if (code.kind == CodeKind::kCommand && code.key == 'X' && code.argument) {
        found.push_back(
            {code.line, code.column, code.argument->bytes, code.argument->bytes.size() <= limit});
      }
    }
  }
  return found;
}

}  // namespace docshow::codes
