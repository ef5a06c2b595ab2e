#include "hosts/codes/command_lines.h"

#include <algorithm>
#include <optional>

#include "hosts/codes/command_letters.h"
#include "hosts/codes/document_codes.h"
#include "image/format.h"

namespace docshow::codes {
namespace {

constexpr std::string_view kCommandStart = "~/X{";

std::string_view AsChars(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Whether drawing the line from its start reads a "~/X" command whose tilde is at `column`.
bool ReadFromLineStart(const ScannedLine& scanned, size_t column) {
  return std::any_of(scanned.codes.begin(), scanned.codes.end(), [&](const DocumentCode& code) {
    return code.kind == CodeKind::kCommand && code.key == 'X' && code.column == column;
  });
}

}  // namespace

std::vector<CommandLine> FindCommandLines(std::span<const uint8_t> text) {
  const size_t limit = FindCommandLetter('X')->limit;
  std::vector<CommandLine> found;
  const std::vector<std::span<const uint8_t>> lines = SplitLines(text);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = AsChars(lines[k]);
    // Drawn from some column, the viewer reads a code at every tilde it comes to; so starting at
    // a "~/X{" reads it as a command, whatever the bytes before it make of it from the start.
    std::optional<ScannedLine> scanned;
    for (size_t at = line.find(kCommandStart); at != std::string_view::npos;
         at = line.find(kCommandStart, at + 1)) {
      if (!scanned) {
        scanned = ScanLine(lines[k], k);
      }
      const size_t start = at + kCommandStart.size();
      const size_t end = std::min(line.find('}', start), line.size());
      const std::string_view command = line.substr(start, end - start);
      found.push_back({k, at, std::vector<uint8_t>(command.begin(), command.end()),
                       command.size() > limit, !ReadFromLineStart(*scanned, at)});
    }
  }
  return found;
}

std::string PrintableCommand(std::string_view command) { return image::PrintableAscii(command); }

}  // namespace docshow::codes
