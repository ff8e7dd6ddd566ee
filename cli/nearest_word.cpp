#include "cli/nearest_word.h"

#include <algorithm>

namespace kelvo {
namespace {

constexpr size_t kSharedBeginning = 3;
constexpr size_t kMostEdits = 2;

size_t SharedBeginning(std::string_view a, std::string_view b) {
  const auto [end_a, end_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<size_t>(end_a - a.begin());
}

// Insertions, deletions, substitutions and swaps of neighbours (optimal string alignment).
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t substitution = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, substitution});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string> NearestWord(std::string_view word,
                                       const std::vector<std::string>& words) {
  std::optional<std::string> nearest;
  size_t best_shared = 0;
  for (const std::string& candidate : words) {
    const size_t shared = SharedBeginning(word, candidate);
    if (shared >= kSharedBeginning && shared > best_shared) {
      best_shared = shared;
      nearest = candidate;
    }
  }
  if (nearest) return nearest;
  size_t best_edits = std::min(kMostEdits, word.size() / 2) + 1;
  for (const std::string& candidate : words) {
    const size_t edits = EditDistance(word, candidate);
    if (edits < best_edits) {
      best_edits = edits;
      nearest = candidate;
    }
  }
  return nearest;
}

std::string DidYouMean(std::string_view nearest) {
  return "did you mean '" + std::string(nearest) + "'?";
}

}  // namespace kelvo
