#include "hosts/run/command_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace docshow::hosts {
namespace {

bool IsPrintable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte <= 0x7E;
}

}  // namespace

std::string PrintableCommand(std::string_view command) {
  const bool escaped = !std::all_of(command.begin(), command.end(), IsPrintable);
  std::string shown;
  for (const char c : command) {
    if (!IsPrintable(c)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      shown += hex;
    } else if (c == '\\' && escaped) {
      shown += "\\\\";
    } else {
      shown += c;
    }
  }
  return shown;
}

bool IsExplicitYes(std::string_view answer) {
  const size_t start = answer.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    return false;
  }
  std::string word(answer.substr(start, answer.find_last_not_of(" \t") + 1 - start));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word == "y" || word == "yes";
}

}  // namespace docshow::hosts
