/*
 * Checks option values while CLI11 parses the command line and words the refusals. Each validator
 * hands back an empty string to accept a value and a message to refuse it. Both number checks
 * share one parser and differ only in their bounds and the wording of the range, while the name
 * check adds the nearest known word as a hint.
 */
#include "hosts/usage/usage.h"

#include <charconv>
#include <limits>

#include "hosts/words/nearest_word.h"

namespace docshow::hosts {

namespace {

// Whether `value` is a whole number from `min` to `max`: empty when it is, else why not. A
// number beyond what an int holds is not taken modulo.
std::string WrongNumber(const std::string& value, int min, int max, const std::string& range) {
  long long number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  // The whole value must be used up, so '5x' is refused although its 5 parses.
  if (error == std::errc{} && stop == end && number >= min && number <= max) {
    return {};
  }
  // Past long long, from_chars reports out of range and leaves number at 0, so only the sign tells
  // too large from too small.
  const bool too_large =
      stop == end && ((error == std::errc{} && number > max) ||
                      (error == std::errc::result_out_of_range && value.front() != '-'));
  if (too_large && max == std::numeric_limits<int>::max()) {
    return "'" + value + "' is more than " + std::to_string(max) + ", the most it takes";
  }
  return "'" + value + "' is not a number " + range;
}

}  // namespace

CLI::Validator NumberFrom(int min, int max) {
  return CLI::Validator(
      [min, max](std::string& value) {
        return WrongNumber(value, min, max,
                           "from " + std::to_string(min) + " to " + std::to_string(max));
      },
      "");
}

CLI::Validator NumberAtLeast(int min) {
  return CLI::Validator(
      [min](std::string& value) {
        return WrongNumber(value, min, std::numeric_limits<int>::max(),
                           "of " + std::to_string(min) + " or more");
      },
      "");
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& known) {
  // The views point into the strings of `known`, so the nearest word is copied into the result.
  const std::vector<std::string_view> words(known.begin(), known.end());
  const std::string_view nearest = NearestWord(word, words);
  return nearest.empty() ? "" : " (did you mean '" + std::string(nearest) + "'?)";
}

CLI::Validator OneOf(std::vector<std::string> names) {
  std::string check_name(kOneOfCheck);
  for (const std::string& name : names) {
    check_name += name + " ";
  }
  // Drops the space after the last name; with no names it drops the prefix's own, so the string is
  // never empty here.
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
