// A wrong command line in docshow's own words: the checks of option values and the error that a
// command raises for a wrong combination, both reported by the docshow command with exit status 2.
// A library that includes this links docshow_words.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/words/nearest_word.h"

namespace docshow::hosts {

// Thrown from a command's callback when the command line is wrong in a way only the command can
// tell (one of make's options given with an image). The message is the whole line after
// "docshow COMMAND: ".
class UsageError : public CLI::ParseError {
 public:
  explicit UsageError(std::string message)
      : CLI::ParseError("UsageError", std::move(message), CLI::ExitCodes::ValidationError) {}
};

// A whole number from `min` to `max`. The message of a value it refuses follows the option's
// name: "--tab-width: 0 is not a number from 1 to 80".
inline CLI::Validator NumberFrom(int min, int max) {
  return CLI::Validator(
      [min, max](std::string& value) -> std::string {
        int number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        if (error == std::errc{} && stop == end && number >= min && number <= max) {
          return {};
        }
        return "'" + value + "' is not a number from " + std::to_string(min) + " to " +
               std::to_string(max);
      },
      "");
}

// " (did you mean 'X'?)" with the word of `known` nearest to `word`; empty when none is near.
inline std::string DidYouMean(std::string_view word, const std::vector<std::string>& known) {
  const std::vector<std::string_view> words(known.begin(), known.end());
  const std::string_view nearest = NearestWord(word, words);
  return nearest.empty() ? "" : " (did you mean '" + std::string(nearest) + "'?)";
}

// How OneOf names its check, followed by the values with a space between: shell completion
// offers them.
inline constexpr std::string_view kOneOfCheck = "one of: ";

// One of `names`: "--from: 'mardown' is none of text, ansi, markdown (did you mean
// 'markdown'?)".
inline CLI::Validator OneOf(std::vector<std::string> names) {
  std::string check_name(kOneOfCheck);
  for (const std::string& name : names) {
    check_name += name + " ";
  }
  check_name.pop_back();
  return CLI::Validator(
      [names = std::move(names)](std::string& value) -> std::string {
        std::string list;
        for (const std::string& name : names) {
          if (name == value) {
            return {};
          }
          list += (list.empty() ? "" : ", ") + name;
        }
        return "'" + value + "' is none of " + list + DidYouMean(value, names);
      },
      "", check_name);
}

}  // namespace docshow::hosts
