#include <bit>

#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_internals.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

// Exponent fields of 1 and of 2^63: from 2^63 on every value is an integer.
constexpr uint16_t kExponentOfOne = 0x3FFF;
constexpr uint16_t kExponentIntegral = 0x403E;

// The fraction bits of a value with kExponentOfOne <= exponent < kExponentIntegral.
constexpr uint64_t FractionMask(uint16_t exponent) {
  return (uint64_t{1} << (kExponentIntegral - exponent)) - 1;
}

}  // namespace

Extended RoundToInt(Extended a, RoundingMode mode) {
  if (IsUnsupported(a) || IsNaN(a)) return PropagateNaN(a, a);
  if (IsDenormal(a)) RaiseFlags(kFlagDenormal);
  const uint16_t exponent = a.Exponent();
  if (exponent >= kExponentIntegral || IsZero(a)) return a;
  if (exponent < kExponentOfOne) {
    RaiseFlags(kFlagPrecision);
    const bool to_one = mode == RoundingMode::kNearestEven && exponent == kExponentOfOne - 1 &&
                        a.significand != kIntegerBit;
    return to_one ? Extended::Pack(a.Sign(), kExponentOfOne, kIntegerBit)
                  : Extended::Pack(a.Sign(), 0, 0);
  }
  const uint64_t fraction_mask = FractionMask(exponent);
  const uint64_t fraction = a.significand & fraction_mask;
  if (fraction == 0) return a;
  RaiseFlags(kFlagPrecision);
  if (mode == RoundingMode::kTowardZero) return {a.significand & ~fraction_mask, a.sign_exponent};
  const uint64_t half = (fraction_mask >> 1) + 1;
  uint64_t rounded = a.significand + half;  // may wrap past 2^64: then the result is 2^64
  if (fraction == half) rounded &= ~(fraction_mask + 1);  // a tie goes to even
  rounded &= ~fraction_mask;
  if (rounded == 0) return Extended::Pack(a.Sign(), exponent + 1, kIntegerBit);
  return {rounded, a.sign_exponent};
}

Extended Int(Extended a) { return RoundToInt(a, RoundingMode::kTowardZero); }

// The fast path is Sub(a, Int(a)) worked out: the fraction bits, normalised, exact.
Extended Frac(Extended a) {
  if (IsNormal(a)) [[likely]] {
    const uint16_t exponent = a.Exponent();
    if (exponent >= kExponentIntegral) return kPositiveZero;
    if (exponent < kExponentOfOne) {
      RaiseFlags(kFlagPrecision);  // Int(a) is a signed zero
      return a;
    }
    const uint64_t fraction = a.significand & FractionMask(exponent);
    if (fraction == 0) return kPositiveZero;
    RaiseFlags(kFlagPrecision);
    const int shift = std::countl_zero(fraction);
    return Extended::Pack(a.Sign(), static_cast<uint16_t>(exponent - shift), fraction << shift);
  }
  return Sub(a, Int(a));
}

}  // namespace kelvo::x87
