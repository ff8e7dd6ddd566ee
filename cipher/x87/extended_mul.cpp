#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_round_pack.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

// The 128-bit product of two normalised significands has its top bit in bit 126 or 127: one
// conditional shift, added rather than branched on, normalises it.
Extended MulFinite(bool negative, Unpacked a, Unpacked b) {
  const uint128 product = uint128{a.significand} * b.significand;
  const uint64_t below_127 = ~High(product) >> 63;
  return RoundPack(negative,
                   a.exponent + b.exponent - kExponentBias + 1 - static_cast<int32_t>(below_127),
                   product + (product & -uint128{below_127}));
}

Extended MulSpecial(Extended a, Extended b) {
  if (IsUnsupported(a) || IsUnsupported(b) || IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  if (IsDenormal(a) || IsDenormal(b)) RaiseFlags(kFlagDenormal);
  const bool negative = a.Sign() != b.Sign();
  if (IsInfinity(a) || IsInfinity(b)) {
    if (IsZero(a) || IsZero(b)) return Invalid();
    return Extended::Pack(negative, kMaxExponent, kIntegerBit);
  }
  if (IsZero(a) || IsZero(b)) return Extended::Pack(negative, 0, 0);
  return MulFinite(negative, Unpack(a), Unpack(b));
}

}  // namespace

Extended Mul(Extended a, Extended b) {
  if (IsNormal(a) && IsNormal(b)) [[likely]] {
    return MulFinite(a.Sign() != b.Sign(), {a.Sign(), a.Exponent(), a.significand},
                     {b.Sign(), b.Exponent(), b.significand});
  }
  return MulSpecial(a, b);
}

}  // namespace kelvo::x87
