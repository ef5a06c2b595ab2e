#include <cstddef>

#include "hosts/codes/command_letters.h"
#include "hosts/codes/document_codes.h"

namespace docshow::codes {
namespace {

constexpr uint8_t kTildeByte = '~';
constexpr uint8_t kOpen = '{';
constexpr uint8_t kClose = '}';

// Reads a line from `pos` on, one code or character at a time, exactly as far as the viewer
// takes bytes.
class LineReader {
 public:
  LineReader(std::span<const uint8_t> line, size_t index) : line_(line), index_(index) {}

  ScannedLine Read() {
    while (pos_ < line_.size()) {
      const size_t at = pos_++;
      if (line_[at] == kTildeByte) {
        ReadCode(at);
      } else {
        Place(at);
      }
    }
    return std::move(scanned_);
  }

 private:
  // The byte at `offset` past the read position, or the line's end.
  uint8_t Peek(size_t offset = 0) const {
    return pos_ + offset < line_.size() ? line_[pos_ + offset] : kLineEnd;
  }
  void Place(size_t byte) {
    ++scanned_.width;
    scanned_.character_bytes.push_back(byte);
  }
  void Add(CodeKind kind, size_t tilde, uint8_t key) {
    scanned_.codes.push_back(DocumentCode{kind, index_, tilde, pos_ - tilde, key, std::nullopt});
  }

  void ReadCode(size_t tilde) {
    const uint8_t next = Peek();
    if (next == kTildeByte) {
      ++pos_;
      Add(CodeKind::kTilde, tilde, next);
      Place(tilde);
    } else if (next == kOpen) {
      // The brace is read next as a character of its own.
      Add(CodeKind::kBrace, tilde, next);
    } else if (next == '/') {
      ++pos_;
      ReadCommand(tilde);
    } else if (next == '#') {
      // The name byte is taken whatever it is, the line's CR included.
      const uint8_t name = Peek(1);
      pos_ += pos_ + 1 < line_.size() ? 2 : 1;
      if (name == kLineEnd) {
        pos_ = line_.size();
      }
      Add(CodeKind::kLabel, tilde, name);
    } else if (IsHexDigit(next)) {
      if (IsHexDigit(Peek(1))) {
        pos_ += 2;
        Add(CodeKind::kColour, tilde, next);
      } else {
        // Only the tilde goes; the digit and what follows are read as usual.
        Add(CodeKind::kBrokenColour, tilde, next);
      }
    } else {
      Add(CodeKind::kPlainTilde, tilde, next);
      Place(tilde);
    }
  }

  void ReadCommand(size_t tilde) {
    const uint8_t letter = Peek();
    if (letter == kLineEnd) {
      // The CR is taken as the letter: the line ends.
      pos_ = line_.size();
      Add(CodeKind::kCommand, tilde, letter);
      return;
    }
    ++pos_;
    const std::optional<CommandLetter> command = FindCommandLetter(letter);
    std::optional<BracedArgument> argument;
    if (command && command->braced) {
      if (letter == kOpen) {
        argument = ReadArgument();
      } else if (Peek() == kOpen) {
        ++pos_;
        argument = ReadArgument();
      } else if (letter != 'X') {
        // H and F drop the byte after the letter (the line's CR too).
        pos_ = Peek() == kLineEnd ? line_.size() : pos_ + 1;
      }
    }
    Add(CodeKind::kCommand, tilde, letter);
    scanned_.codes.back().argument = std::move(argument);
  }

  BracedArgument ReadArgument() {
    BracedArgument argument;
    argument.column = pos_;
    while (pos_ < line_.size() && line_[pos_] != kClose) {
      argument.bytes.push_back(line_[pos_++]);
    }
    // The '}' is taken, or the line's CR, after which the line ends.
    argument.closed = pos_ < line_.size();
    if (argument.closed) {
      ++pos_;
    }
    return argument;
  }

  std::span<const uint8_t> line_;
  size_t index_;
  size_t pos_ = 0;
  ScannedLine scanned_;
};

}  // namespace

bool IsHexDigit(uint8_t byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') ||
         (byte >= 'a' && byte <= 'f');
}

std::vector<std::span<const uint8_t>> SplitLines(std::span<const uint8_t> text) {
  std::vector<std::span<const uint8_t>> lines;
  size_t start = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      lines.push_back(text.subspan(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  return lines;
}

ScannedLine ScanLine(std::span<const uint8_t> line, size_t index) {
  return LineReader(line, index).Read();
}

std::vector<ScannedLine> ScanDocument(std::span<const uint8_t> text) {
  std::vector<ScannedLine> scanned;
  const std::vector<std::span<const uint8_t>> lines = SplitLines(text);
  scanned.reserve(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    scanned.push_back(ScanLine(lines[k], k));
  }
  return scanned;
}

}  // namespace docshow::codes
