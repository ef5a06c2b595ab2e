// A wrong command line in docshow's own words: the checks of option values and the error that a
// command raises for a wrong combination, both reported by the docshow command with exit status 2.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
CLI::Validator NumberFrom(int min, int max);

// A whole number of `min` or more, for a count or a limit that has no upper bound of its own:
// "--timeout: '-1' is not a number of 0 or more". A number beyond what an int holds is refused
// as too large rather than taken modulo.
CLI::Validator NumberAtLeast(int min);

// " (did you mean 'X'?)" with the word of `known` nearest to `word`; empty when none is near.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& known);

// How OneOf names its check, followed by the values with a space between: shell completion
// offers them.
inline constexpr std::string_view kOneOfCheck = "one of: ";

// One of `names`: "--from: 'mardown' is none of text, ansi, markdown (did you mean
// 'markdown'?)".
CLI::Validator OneOf(std::vector<std::string> names);

}  // namespace docshow::hosts
