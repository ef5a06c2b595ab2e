// "Did you mean": the known word nearest to one that was mistyped.
#pragma once

#include <span>
#include <string_view>

namespace docshow::hosts {

// The word of `known` with the fewest single-character edits (insert, delete, replace, swap of
// two neighbours) from `word`, if that is at most a third of the longer word's length (at least
// 1); empty when no word is that close. Ties go to the first.
std::string_view NearestWord(std::string_view word, std::span<const std::string_view> known);

}  // namespace docshow::hosts
