#include "hosts/usage/usage.h"

#include <charconv>
#include <limits>

#include "hosts/words/nearest_word.h"

namespace docshow::hosts {

CLI::Validator NumberFrom(int min, int max) {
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

CLI::Validator NumberAtLeast(int min) {
  return CLI::Validator(
      [min](std::string& value) -> std::string {
        long long number = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        const bool whole = error == std::errc{} && stop == end;
        constexpr int kMost = std::numeric_limits<int>::max();
        if (whole && number >= min && number <= kMost) {
          return {};
        }
        if ((whole && number > kMost) ||
            (error == std::errc::result_out_of_range && stop == end && value.front() != '-')) {
          return "'" + value + "' is more than " + std::to_string(kMost) + ", the most it takes";
        }
        return "'" + value + "' is not a number of " + std::to_string(min) + " or more";
      },
      "");
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& known) {
  const std::vector<std::string_view> words(known.begin(), known.end());
  const std::string_view nearest = NearestWord(word, words);
  return nearest.empty() ? "" : " (did you mean '" + std::string(nearest) + "'?)";
}

CLI::Validator OneOf(std::vector<std::string> names) {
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
