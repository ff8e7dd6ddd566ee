#include <utility>

#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_round_pack.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

// Significands widened with their integer bit in bit 126: a sum cannot carry out of 128 bits,
// and 63 bits stay below the rounding point for the sticky bit of the smaller operand.
constexpr int kAlign = 63;

Extended AddMagnitudes(bool negative, Unpacked a, Unpacked b) {
  if (a.exponent < b.exponent) std::swap(a, b);
  const uint128 sum = (uint128{a.significand} << kAlign) +
                      ShiftRightJam(uint128{b.significand} << kAlign, a.exponent - b.exponent);
  return NormaliseRoundPack(negative, a.exponent + 1, sum);
}

// |a| - |b| with the sign of a, or of -b when |b| is the larger.
Extended SubtractMagnitudes(bool negative, Unpacked a, Unpacked b) {
  if (a.exponent == b.exponent && a.significand == b.significand) return kPositiveZero;
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    std::swap(a, b);
    negative = !negative;
  }
  const uint128 difference =
      (uint128{a.significand} << kAlign) -
      ShiftRightJam(uint128{b.significand} << kAlign, a.exponent - b.exponent);
  return NormaliseRoundPack(negative, a.exponent + 1, difference);
}

Extended AddFinite(Unpacked a, Unpacked b) {
  return a.negative == b.negative ? AddMagnitudes(a.negative, a, b)
                                  : SubtractMagnitudes(a.negative, a, b);
}

// a + b where b is the operand as given and `addend` is b or -b.
Extended AddSpecial(Extended a, Extended b, Extended addend) {
  if (IsUnsupported(a) || IsUnsupported(b) || IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  if (IsDenormal(a) || IsDenormal(b)) RaiseFlags(kFlagDenormal);
  if (IsInfinity(a)) return IsInfinity(addend) && addend.Sign() != a.Sign() ? Invalid() : a;
  if (IsInfinity(addend)) return addend;
  if (IsZero(a) && IsZero(addend)) return a.Sign() == addend.Sign() ? a : kPositiveZero;
  if (IsZero(a)) return Canonical(addend);
  if (IsZero(addend)) return Canonical(a);
  return AddFinite(Unpack(a), Unpack(addend));
}

}  // namespace

Extended Add(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] {
    return AddFinite({a.Sign(), a.Exponent(), a.significand},
                     {b.Sign(), b.Exponent(), b.significand});
  }
  return AddSpecial(a, b, b);
}

Extended Sub(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] {
    return AddFinite({a.Sign(), a.Exponent(), a.significand},
                     {!b.Sign(), b.Exponent(), b.significand});
  }
  return AddSpecial(a, b, Negate(b));
}

}  // namespace kelvo::x87
