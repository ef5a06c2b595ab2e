// A wrong command line in docshow's own words: the checks of option values and the error that a
// command raises for a wrong combination, both reported by the docshow command with exit status 2.
#pragma once

#include <CLI/CLI.hpp>
#include <charconv>
#include <string>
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

// One of `names`: "--from: 'mardown' is none of text, ansi, markdown".
inline CLI::Validator OneOf(std::vector<std::string> names) {
  return CLI::Validator(
      [names = std::move(names)](std::string& value) -> std::string {
        std::string list;
        for (const std::string& name : names) {
          if (name == value) {
            return {};
          }
          list += (list.empty() ? "" : ", ") + name;
        }
        return "'" + value + "' is none of " + list;
      },
      "");
}

}  // namespace docshow::hosts
