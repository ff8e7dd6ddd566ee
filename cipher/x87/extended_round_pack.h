#pragma once
// The one rounding step every inexact result of the model goes through: round to nearest even
// at 64-bit precision (control word 0x037F). Rounding, overflow and underflow are decided here
// and nowhere else.

#include "cipher/x87/extended_internals.h"

namespace kelvo::x87::detail {

// Nearest even on bits 63..0 of `significand`: whether the kept part goes up by one. Without
// branches, as whether a value rounds up is a coin toss the predictor cannot learn.
constexpr bool RoundsUp(uint128 significand) {
  const uint64_t rounded_off = Low(significand);
  return (rounded_off > kIntegerBit) | ((rounded_off == kIntegerBit) & (High(significand) & 1));
}

// The cases the fast path leaves: exponent <= 0 (a denormal or zero result, underflow) and
// exponent >= 0x7FFE (a possible overflow to infinity).
Extended RoundPackAtEdges(bool negative, int32_t exponent, uint128 significand);

// significand has its integer bit in bit 127; bits 63..0 are rounded off, value =
// significand / 2^127 * 2^(exponent - bias). Any exponent.
inline Extended RoundPack(bool negative, int32_t exponent, uint128 significand) {
  if (static_cast<uint32_t>(exponent - 1) >= kMaxExponent - 2u) [[unlikely]]
    return RoundPackAtEdges(negative, exponent, significand);
  RaiseFlags(static_cast<uint8_t>((Low(significand) != 0) * kFlagPrecision));
  uint64_t kept = High(significand) + RoundsUp(significand);
  if (kept == 0) [[unlikely]] {  // carried out of all ones
    kept = kIntegerBit;
    ++exponent;
  }
  return Extended::Pack(negative, static_cast<uint16_t>(exponent), kept);
}

// As RoundPack for any non-zero significand: shifted until its top bit is bit 127.
inline Extended NormaliseRoundPack(bool negative, int32_t exponent, uint128 significand) {
  const int shift = High(significand) != 0 ? std::countl_zero(High(significand))
                                           : 64 + std::countl_zero(Low(significand));
  return RoundPack(negative, exponent - shift, significand << shift);
}

}  // namespace kelvo::x87::detail
