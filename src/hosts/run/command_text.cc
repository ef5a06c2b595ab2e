/*
 * Takes a typed answer as consent only if, with outer spaces and tabs stripped and case ignored,
 * it is exactly "y" or "yes".
 */
#include "hosts/run/command_text.h"

#include <algorithm>
#include <cctype>

namespace docshow::hosts {

bool IsExplicitYes(std::string_view answer) {
  const size_t start = answer.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    return false;
  }
  std::string word(answer.substr(start, answer.find_last_not_of(" \t") + 1 - start));
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes from 0x80 up can be as plain char.
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return word == "y" || word == "yes";
}

}  // namespace docshow::hosts
