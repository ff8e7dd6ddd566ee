#pragma once
// The correctly rounded partial tangents of the key schedule's Sin(k) and Cos(k): every
// argument is an integer with |k| <= 32768, so they are looked up instead of worked out.

#include <cstdint>
#include <optional>

#include "cipher/x87/extended.h"

namespace kelvo::x87 {

inline constexpr int32_t kRoundedTangentArguments = 32768;
extern const uint64_t kRoundedTangentSignificands[kRoundedTangentArguments];
extern const uint16_t kRoundedTangentExponents[kRoundedTangentArguments];

// The tangent Sin(k) and Cos(k) take; nullopt for 0 (which takes none) and beyond the table.
inline std::optional<Extended> RoundedTangentOf(int32_t k) {
  const int32_t magnitude = k < 0 ? -k : k;
  if (magnitude < 1 || magnitude > kRoundedTangentArguments) return std::nullopt;
  return Extended{kRoundedTangentSignificands[magnitude - 1],
                  kRoundedTangentExponents[magnitude - 1]};
}

}  // namespace kelvo::x87
