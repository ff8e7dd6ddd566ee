#pragma once
// The generator starts a password may have had on the processor that wrote an x87 container.
// The key schedule's partial tangents and logarithms can differ in their last bit between
// processor families where the exact value lies near a rounding midpoint; everything else the
// schedule computes is exact and alike everywhere.
//
// The tangents' arguments depend on the password alone; a moved tangent reaches the key only
// through the rounded sum of its half, and the sums reachable are few (likely_sums.h). Each
// sum has its own logarithm, whose distance from a midpoint is that of the sum's own run. So
// the search weighs each half's sums and their logarithms, and tries the pairs of halves
// likeliest first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "cipher/key_schedule.h"
#include "cipher/raw_state.h"
#include "cipher/x87/steered_transcendentals.h"
#include "cipher/x87/x87_model_arithmetic.h"

namespace kelvo {

using ModelStarts = GeneratorStarts<X87ModelArithmetic>;

// Starts as plain integers: equal exactly when both generator states are.
std::pair<RawState, RawState> RawStarts(const ModelStarts& starts);

// MixPassword in the model with the transcendentals' results steered: the base's, with the
// calls in `moved` at their other neighbour. `calls` records what the schedule met, and saves
// working out again what a later run meets with the same arguments.
std::optional<ModelStarts> MixWithLastBits(std::span<const uint8_t> password,
                                           x87::TranscendentalCalls& calls, x87::LastBitsBase base,
                                           const std::vector<bool>& moved);

// How likely a processor's result differs from the correctly rounded one, by how close the
// exact value lies to the rounding midpoint, in ulps.
double MoveProbability(double midpoint_distance);

// At most `max_starts`, none in `tried` and no two alike, the likeliest first: the halves' sums
// from the correctly rounded results and, with `from_unit`, from this unit's, each with its
// logarithm as its base has it or moved to the other neighbour.
std::vector<ModelStarts> OtherLastBitsStarts(std::span<const uint8_t> password,
                                             x87::TranscendentalCalls& calls, bool from_unit,
                                             std::span<const ModelStarts> tried, size_t max_starts);

}  // namespace kelvo
