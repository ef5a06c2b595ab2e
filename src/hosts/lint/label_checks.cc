// Labels and what reaches them: the jump requests "~/1".."~/0", the function keys a document
// tells the reader about, and labels of one name that only a second key press reaches.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hosts/lint/document.h"
#include "hosts/lint/warning_ids.h"

namespace docshow::lint {
namespace {

struct Label {
  size_t line = 0;
  size_t byte = 0;
};

// Labels as the label jump finds them: in the raw bytes of each line, arguments and hidden
// passages included, with "~~" paired off from the line's start.
std::array<std::vector<Label>, 10> FindDigitLabels(const Document& document) {
  std::array<std::vector<Label>, 10> labels;
  for (size_t k = 0; k < document.lines.size(); ++k) {
    const std::span<const uint8_t> line = document.Line(k);
    for (size_t i = 0; i + 1 < line.size();) {
      if (line[i] != '~') {
        ++i;
      } else if (line[i + 1] == '~') {
        i += 2;
      } else if (line[i + 1] != '#' || i + 2 >= line.size()) {
        ++i;
      } else {
        const uint8_t name = line[i + 2];
        if (name >= '0' && name <= '9') {
          labels[name - '0'].push_back({k, i});
        }
        // A '~' as the name begins the next code.
        i += name == '~' ? 2 : 3;
      }
    }
  }
  return labels;
}

std::string KeyFor(int digit) { return "F" + std::to_string(digit == 0 ? 10 : digit); }

bool IsWordByte(uint8_t byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z');
}

// Calls `found(byte, digit)` for each function key F1..F10 named as a word in `line`.
template <typename Found>
void ForEachKeyMention(std::span<const uint8_t> line, Found found) {
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] != 'F' || (i > 0 && IsWordByte(line[i - 1]))) {
      continue;
    }
    size_t end = i + 1;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') {
      ++end;
    }
    if (end == i + 1 || (end < line.size() && IsWordByte(line[end]))) {
      continue;
    }
    const std::string number(line.begin() + i + 1, line.begin() + end);
    if (number == "10") {
      found(i, 0);
    } else if (number.size() == 1 && number != "0") {
      found(i, number[0] - '0');
    }
  }
}

}  // namespace

void CheckLabels(const Document& document, std::vector<Finding>& findings) {
  std::array<std::vector<Label>, 10> labels = FindDigitLabels(document);
  const auto missing = [&](int digit) { return labels[digit].empty(); };

  for (const codes::ScannedLine& line : document.lines) {
    for (const codes::DocumentCode& code : line.codes) {
      if (code.kind == codes::CodeKind::kCommand && code.key >= '0' && code.key <= '9' &&
          missing(code.key - '0')) {
        const std::string digit(1, static_cast<char>(code.key));
        findings.push_back({Severity::kWarning, document.At(code),
                            "'~/" + digit + "' jumps to label " + digit + ", but no '~#" + digit +
                                "' stands in the document: the jump finds nothing",
                            std::string(warning::kMissingLabel)});
      }
    }
  }
  for (size_t k = 0; k < document.lines.size(); ++k) {
    ForEachKeyMention(document.Line(k), [&](size_t byte, int digit) {
      if (missing(digit)) {
        const std::string name = std::to_string(digit);
        findings.push_back({Severity::kWarning, document.At(k, byte),
                            KeyFor(digit) + " is named here, but no '~#" + name +
                                "' stands in the document: the key finds nothing",
                            std::string(warning::kMissingLabel)});
      }
    });
  }
  for (int digit = 0; digit < 10; ++digit) {
    std::vector<Label>& named = labels[digit];
    // From the first screen the key looks from the second byte of the top line on: a label at
    // the very start of the document is found after all the others.
    if (named.size() > 1 && named.front().line == 0 && named.front().byte == 0) {
      std::rotate(named.begin(), named.begin() + 1, named.end());
    }
    for (size_t n = 1; n < named.size(); ++n) {
      const codes::SourcePosition first = document.At(named[0].line, named[0].byte);
      findings.push_back({Severity::kNote, document.At(named[n].line, named[n].byte),
                          "label " + std::to_string(digit) + " again (" + KeyFor(digit) +
                              " goes to " + std::to_string(first.line) + ":" +
                              std::to_string(first.column) + " first): " + KeyFor(digit) +
                              " reaches this one only when pressed again",
                          std::string(warning::kRepeatedLabel)});
    }
  }
}

}  // namespace docshow::lint
