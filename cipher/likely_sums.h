#pragma once
// The sums a half of the password may reach on a processor whose partial tangents differ from
// a base's in their last bits. A moved tangent changes its Sin or Cos by an ulp or nothing, and
// the rounded sum by an ulp or nothing, so the reachable sums are few however many tangents
// move: they are followed as a distribution, step by step, instead of one run per set of moves.

#include <span>
#include <vector>

#include "cipher/x87/extended.h"

namespace kelvo {

// One addend: Sin or Cos of a character with its partial tangent at the correctly rounded
// value and at that value's other neighbour.
struct SumTerm {
  x87::Extended with_nearest;
  x87::Extended with_other;
  bool unit_gives_other = false;  // this processor's own tangent is the other neighbour
  double move_probability = 0;    // of a processor's tangent differing from the base's
};

struct LikelySum {
  x87::Extended sum;
  double probability;
};

// The sums `start` + the terms in order, each term as the base has it (the correctly rounded
// tangent, or with `from_unit` this unit's) or moved with its probability; likeliest first.
// Sums less likely than the search could ever try are dropped.
std::vector<LikelySum> LikelySums(x87::Extended start, std::span<const SumTerm> terms,
                                  bool from_unit);

}  // namespace kelvo
