#pragma once
// The generator starts a password may have had on the processor that wrote an x87 container.
// The key schedule's partial tangents and logarithms can differ in their last bit between
// processor families where the exact value lies near a rounding midpoint; everything else the
// schedule computes is exact and alike everywhere.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cipher/key_schedule.h"
#include "cipher/x87/steered_transcendentals.h"
#include "cipher/x87_model_arithmetic.h"

namespace kelvo {

using ModelStarts = GeneratorStarts<X87ModelArithmetic>;

// MixPassword in the model with the transcendentals' results steered: the base's, with the
// calls in `moved` at their other neighbour. `calls` records what the schedule met.
std::optional<ModelStarts> MixWithLastBits(std::span<const uint8_t> password,
                                           x87::TranscendentalCalls& calls, x87::LastBitsBase base,
                                           const std::vector<bool>& moved);

// At most `max_starts`, none equal to the base's own and no two alike, the likeliest first:
// with a native base, the correctly rounded starts; then sets of results within 0.2 ulp of a
// midpoint moved to their other neighbour, the closest to a midpoint first, moved from the
// base and, with a native base, from the correctly rounded results too.
std::vector<ModelStarts> OtherLastBitsStarts(std::span<const uint8_t> password,
                                             x87::LastBitsBase base, size_t max_starts);

}  // namespace kelvo
