#include "cipher/likely_sums.h"

#include <algorithm>

#include "cipher/x87/extended_arithmetic.h"

namespace kelvo {
namespace {

// Bounds that keep a long password's distribution small; what they drop is far less likely
// than anything the search reaches within its budget.
constexpr double kLeastProbability = 1e-12;
constexpr size_t kMostSums = 48;

void AddTo(std::vector<LikelySum>& sums, x87::Extended sum, double probability) {
  for (LikelySum& known : sums) {
    if (known.sum == sum) {
      known.probability += probability;
      return;
    }
  }
  sums.push_back({sum, probability});
}

void KeepLikeliest(std::vector<LikelySum>& sums) {
  std::stable_sort(sums.begin(), sums.end(), [](const LikelySum& a, const LikelySum& b) {
    return a.probability > b.probability;
  });
  const auto unlikely = std::find_if(sums.begin(), sums.end(), [](const LikelySum& s) {
    return s.probability < kLeastProbability;
  });
  sums.erase(unlikely, sums.end());
  if (sums.size() > kMostSums) sums.resize(kMostSums);
}

}  // namespace

std::vector<LikelySum> LikelySums(x87::Extended start, std::span<const SumTerm> terms,
                                  bool from_unit) {
  std::vector<LikelySum> sums = {{start, 1.0}};
  std::vector<LikelySum> next;
  for (const SumTerm& term : terms) {
    const bool base_other = from_unit && term.unit_gives_other;
    const x87::Extended base = base_other ? term.with_other : term.with_nearest;
    const x87::Extended moved = base_other ? term.with_nearest : term.with_other;
    const double p = moved == base ? 0 : term.move_probability;
    next.clear();
    for (const LikelySum& s : sums) {
      AddTo(next, x87::Add(s.sum, base), s.probability * (1 - p));
      if (p > 0) AddTo(next, x87::Add(s.sum, moved), s.probability * p);
    }
    sums.swap(next);
    KeepLikeliest(sums);
  }
  return sums;
}

}  // namespace kelvo
