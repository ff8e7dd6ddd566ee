#pragma once
// Shared pieces of the model's operations: operand classes, NaN handling, shifts with a sticky
// bit and the normalisation of denormal operands.

#include <bit>
#include <cstdint>

#include "cipher/x87/exception_flags.h"
#include "cipher/x87/extended.h"

namespace kelvo::x87::detail {

__extension__ typedef unsigned __int128 uint128;
__extension__ typedef __int128 int128;

// A finite exponent field with the integer bit set: the fast paths take only these.
constexpr bool IsNormal(Extended a) {
  return a.Exponent() - 1u < kMaxExponent - 1u && (a.significand & kIntegerBit) != 0;
}

constexpr bool IsZero(Extended a) { return a.Exponent() == 0 && a.significand == 0; }

// Exponent field 0 with a non-zero significand. A pseudo-denormal (integer bit set) counts:
// the x87 takes it as an operand of exponent 1 and flags it as denormal.
constexpr bool IsDenormal(Extended a) { return a.Exponent() == 0 && a.significand != 0; }

constexpr bool IsInfinity(Extended a) {
  return a.Exponent() == kMaxExponent && a.significand == kIntegerBit;
}

constexpr bool IsNaN(Extended a) {
  return a.Exponent() == kMaxExponent && (a.significand & kIntegerBit) != 0 &&
         (a.significand & ~kIntegerBit) != 0;
}

constexpr bool IsSignalingNaN(Extended a) { return IsNaN(a) && (a.significand & kQuietBit) == 0; }

// Encodings the 80387 and later refuse as operands (invalid): an exponent field other than 0
// with the integer bit clear, that is unnormals, pseudo-infinities and pseudo-NaNs.
constexpr bool IsUnsupported(Extended a) {
  return a.Exponent() != 0 && (a.significand & kIntegerBit) == 0;
}

// A pseudo-denormal as the x87 gives it back: the normal of the same value, exponent field 1.
constexpr Extended Canonical(Extended a) {
  const bool pseudo_denormal = a.Exponent() == 0 && (a.significand & kIntegerBit) != 0;
  return pseudo_denormal ? Extended::Pack(a.Sign(), 1, a.significand) : a;
}

// Raises invalid; the result is the real indefinite.
inline Extended Invalid() {
  RaiseFlags(kFlagInvalid);
  return kDefaultNaN;
}

// The NaN result of an operation with a NaN or unsupported operand, as the x87 chooses it (a
// signaling one raises invalid and is quieted; of two NaNs the larger significand wins).
// `b` may be the same as `a` for one-operand instructions.
Extended PropagateNaN(Extended a, Extended b);

// A finite non-zero operand taken apart, the significand normalised (integer bit set) and
// the exponent unbounded below: value = significand / 2^63 * 2^(exponent - bias).
struct Unpacked {
  bool negative;
  int32_t exponent;
  uint64_t significand;
};

// a must be finite and non-zero. Raises the denormal flag for a denormal operand.
inline Unpacked Unpack(Extended a) {
  if (a.Exponent() != 0) [[likely]]
    return {a.Sign(), a.Exponent(), a.significand};
  RaiseFlags(kFlagDenormal);
  const int shift = std::countl_zero(a.significand);
  return {a.Sign(), 1 - shift, a.significand << shift};
}

// a >> distance with every bit shifted off ORed into bit 0 (the sticky bit). Any distance.
constexpr uint128 ShiftRightJam(uint128 a, int distance) {
  if (distance <= 0) return a;
  if (distance >= 128) return a != 0;
  return a >> distance | ((a << (128 - distance)) != 0);
}

constexpr uint64_t High(uint128 a) { return static_cast<uint64_t>(a >> 64); }
constexpr uint64_t Low(uint128 a) { return static_cast<uint64_t>(a); }

}  // namespace kelvo::x87::detail
