#pragma once
// Addition of unpacked values, inline for Sqrt's Newton loop and for Frac. Split by signs as
// SoftFloat splits addMags and subMags, so that Sqrt, whose signs are known, calls the half
// it needs.

#include <bit>
#include <utility>

#include "cipher/six_byte/sixbyte_round_pack.h"

namespace kelvo::sixbyte {

// The operand with the larger exponent first, or a when they are equal.
inline void OrderByExponent(Unpacked& a, Unpacked& b) {
  if (a.exponent < b.exponent) std::swap(a, b);
}

// Nonzero operands of the same sign.
inline Unpacked AddMagnitudes(Unpacked a, Unpacked b) {
  OrderByExponent(a, b);
  const int shift = a.exponent - b.exponent;
  // b would not even reach the guard byte's top bit.
  if (shift >= kSignificandBits) return a;
  // Bits of b shifted below the guard byte are lost, not kept sticky.
  const uint64_t sum = (a.significand << kGuardBits) + ((b.significand << kGuardBits) >> shift);
  const int carry = static_cast<int>(sum >> kFieldBits);  // the lowest guard bit is lost
  return RoundPack(a.negative, a.exponent + carry, sum >> carry);
}

// Nonzero operands of opposite signs.
inline Unpacked SubtractMagnitudes(Unpacked a, Unpacked b) {
  OrderByExponent(a, b);
  const int shift = a.exponent - b.exponent;
  if (shift >= kSignificandBits) return a;
  const uint64_t kept = a.significand << kGuardBits;
  const uint64_t aligned = (b.significand << kGuardBits) >> shift;
  uint64_t difference;
  bool negative = a.negative;
  if (kept >= aligned) {
    difference = kept - aligned;
  } else {
    // Only possible for equal exponents: b was the larger magnitude and gives the sign.
    difference = aligned - kept;
    negative = b.negative;
  }
  if (difference == 0) return {};
  const int lead = std::countl_zero(difference) - (64 - kFieldBits);
  return RoundPack(negative, a.exponent - lead, difference << lead);
}

inline Unpacked AddUnpacked(Unpacked a, Unpacked b) {
  if (a.exponent == 0) return b;
  if (b.exponent == 0) return a;
  return a.negative == b.negative ? AddMagnitudes(a, b) : SubtractMagnitudes(a, b);
}

}  // namespace kelvo::sixbyte
