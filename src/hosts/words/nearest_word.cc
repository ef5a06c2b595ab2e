/*
 * Picks the candidate with the smallest edit distance to a word, provided that distance stays
 * within a cutoff that grows with word length. NearestWord scores each candidate afresh with
 * EditDistance and keeps no state between calls.
 */
#include "hosts/words/nearest_word.h"

#include <algorithm>
#include <vector>

namespace docshow::hosts {
namespace {

// Optimal string alignment distance: Levenshtein with swaps of adjacent characters, the most
// common slip of a typing hand.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) {
    d[i][0] = i;
  }
  for (size_t j = 0; j <= b.size(); ++j) {
    d[0][j] = j;
  }
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Swap case: for "veiw" and "view" the crossed match at i = j = 3 gives d[1][1] + 1 = 1,
      // where two replacements would cost 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::string_view NearestWord(std::string_view word, std::span<const std::string_view> known) {
  std::string_view best;
  size_t best_distance = 0;
  for (const std::string_view candidate : known) {
    const size_t distance = EditDistance(word, candidate);
    const size_t allowed = std::max<size_t>(1, std::max(word.size(), candidate.size()) / 3);
    // An empty best means nothing has qualified yet. Four-letter words allow max(1, 4 / 3) = 1
    // edit.
    if (distance <= allowed && (best.empty() || distance < best_distance)) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace docshow::hosts
