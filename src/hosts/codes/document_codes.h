// The tilde codes of a document text as the viewer reads them while it draws a line, for tools
// that look at a document without showing it (docshow check, docshow lint).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/coding.h"

namespace docshow::codes {

enum class CodeKind : uint8_t {
  kTilde,         // "~~": one tilde is shown
  kColour,        // '~' and two hex digits: a colour change
  kBrokenColour,  // '~', a hex digit and a byte that is not one: the tilde is dropped
  kLabel,         // "~#" and its name byte
  kBrace,         // "~{": a brace is shown
  kCommand,       // "~/", its letter and, for H, F, X and the search, a braced argument
  kPlainTilde,    // '~' before a byte that starts no code, or at the end of the line: shown
};

// The bytes after '{' up to the first '}' or the line's end, raw.
struct BracedArgument {
  size_t column = 0;  // byte index in the line of the argument's first byte
  std::vector<uint8_t> bytes;
  bool closed = false;  // ended by '}', not by the end of the line
};

// A document line ends at its CR.
inline constexpr uint8_t kLineEnd = image::kCr;

struct DocumentCode {
  CodeKind kind = CodeKind::kPlainTilde;
  size_t line = 0;    // document line, from 0
  size_t column = 0;  // byte index of the tilde in the line
  size_t length = 0;  // bytes the viewer takes for the code, from the tilde on
  // The byte after the tilde (for a label its name byte, for a command its letter); kLineEnd
  // where the line ends there.
  uint8_t key = kLineEnd;
  std::optional<BracedArgument> argument;
};

// One line as the viewer draws it with no sideways offset, read to its end (the viewer itself
// stops after the 80th character; a code beyond it acts once the reader moves sideways).
struct ScannedLine {
  std::vector<DocumentCode> codes;
  // Characters the viewer places for the whole line; codes take none.
  size_t width = 0;
  // Byte index of each placed character, in order (a "~~" places its first tilde).
  std::vector<size_t> character_bytes;
};

// The lines of a document text (PC characters, each line ended by CR LF), without their ends.
std::vector<std::span<const uint8_t>> SplitLines(std::span<const uint8_t> text);

// Reads `line` (document line `index`, without its CR LF) as the viewer's line renderer does.
ScannedLine ScanLine(std::span<const uint8_t> line, size_t index);

// Every line of `text`.
std::vector<ScannedLine> ScanDocument(std::span<const uint8_t> text);

// '0'..'9', 'A'..'F', 'a'..'f': the digits of a colour code.
bool IsHexDigit(uint8_t byte);

}  // namespace docshow::codes
