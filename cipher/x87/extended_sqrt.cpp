#include <cmath>

#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_round_pack.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

struct Root {
  uint64_t root;       // floor(sqrt(radicand))
  uint128 remainder;   // radicand - root^2, 0 <= remainder <= 2 * root
};

// radicand must lie in [2^126, 2^128). A double-precision root is good to about 12 bits of
// 64; one Newton step on the exact residual, done in doubles, leaves it within one or two
// of the true root, and exact 128-bit squares settle the last steps. No 128-bit division.
Root IntegerSqrt(uint128 radicand, double approximate_radicand) {
  const double estimate = std::sqrt(approximate_radicand);
  uint64_t root = estimate >= 0x1p64 ? ~uint64_t{0} : static_cast<uint64_t>(estimate);
  // |residual| < 2^79, so residual / 2^16 fits an int64_t.
  const auto residual = static_cast<int128>(radicand - uint128{root} * root);
  const double correction =
      static_cast<double>(static_cast<int64_t>(residual >> 16)) * 0x1p16 / (2.0 * estimate);
  root += static_cast<uint64_t>(static_cast<int64_t>(correction));
  uint128 square = uint128{root} * root;
  while (square > radicand) {
    square -= 2 * uint128{root} - 1;
    --root;
  }
  while (radicand - square > 2 * uint128{root}) {
    square += 2 * uint128{root} + 1;
    ++root;
  }
  return {root, radicand - square};
}

Extended SqrtPositive(Unpacked a) {
  const int32_t unbiased = a.exponent - kExponentBias;
  // An odd exponent moves one factor 2 into the significand.
  const bool odd = (unbiased & 1) != 0;
  const uint128 radicand = uint128{a.significand} << (odd ? 64 : 63);
  const Root r =
      IntegerSqrt(radicand, static_cast<double>(a.significand) * (odd ? 0x1p64 : 0x1p63));
  // The root is never exactly halfway: (root + 1/2)^2 is not an integer.
  const uint64_t below = r.remainder == 0 ? 0 : r.remainder > r.root ? kIntegerBit | 1 : 1;
  return RoundPack(false, kExponentBias + (unbiased >> 1), uint128{r.root} << 64 | below);
}

}  // namespace

Extended Sqrt(Extended a) {
  if (IsNormal(a) && !a.Sign()) [[likely]] return SqrtPositive({false, a.Exponent(), a.significand});
  if (IsUnsupported(a) || IsNaN(a)) return PropagateNaN(a, a);
  if (IsZero(a)) return a;
  if (a.Sign()) return Invalid();  // before the denormal operand check
  if (IsDenormal(a)) RaiseFlags(kFlagDenormal);
  if (IsInfinity(a)) return a;
  return SqrtPositive(Unpack(a));
}

}  // namespace kelvo::x87
