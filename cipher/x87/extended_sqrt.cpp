#include <algorithm>
#include <cmath>

#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_round_pack.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

// radicand must lie in [2^126, 2^128); approximate_radicand is it to double precision. Gives
// the root rounded to nearest and radicand - root^2, which is 0 only for an exact root; the
// root is never exactly halfway, as (root + 1/2)^2 is not an integer.
struct Root {
  uint64_t nearest;
  int128 remainder;
};

// A double root is good to about 11 bits of 64; one Newton step on the exact residual,
// scaled by a double reciprocal and rounded to nearest, leaves it within about 1e-12 of the
// true root, so the correcting loops below run only when the root lies that close to a half.
// No 128-bit division, and the one double division overlaps the 128-bit square.
Root NearestSqrt(uint128 radicand, double approximate_radicand) {
  constexpr double kBelow2To64 = 0x1.fffffffffffffp63;
  constexpr int kStepShift = 110;
  const double estimate = std::min(std::sqrt(approximate_radicand), kBelow2To64);
  // 2^kStepShift * 2^16 / (2 * estimate), in (2^61, 2^62].
  const auto step_factor = static_cast<int64_t>(0x1p125 / estimate);
  // estimate >= 2^63: through a signed conversion, which every processor has.
  uint64_t root = static_cast<uint64_t>(static_cast<int64_t>(estimate - 0x1p63)) + kIntegerBit;
  // |residual| < 2^77, so residual / 2^16 fits an int64_t and the product 128 bits.
  const auto residual = static_cast<int128>(radicand - uint128{root} * root);
  const int128 scaled_step = int128{static_cast<int64_t>(residual >> 16)} * step_factor;
  root += static_cast<uint64_t>(
      static_cast<int64_t>((scaled_step + (int128{1} << (kStepShift - 1))) >> kStepShift));
  // Just below 2^64 the step may round up to 2^64 and wrap; the root is 2^64 - 1 there.
  if (root < kIntegerBit) [[unlikely]]
    root = ~uint64_t{0};
  // root is the nearest one exactly when -root < radicand - root^2 <= root.
  int128 remainder = static_cast<int128>(radicand - uint128{root} * root);
  while (remainder > static_cast<int128>(root)) {
    remainder -= 2 * int128{root} + 1;
    ++root;
  }
  while (remainder <= -static_cast<int128>(root)) {
    remainder += 2 * int128{root} - 1;
    --root;
  }
  return {root, remainder};
}

Extended SqrtPositive(Unpacked a) {
  const int32_t unbiased = a.exponent - kExponentBias;
  // An odd exponent moves one factor 2 into the significand.
  const bool odd = (unbiased & 1) != 0;
  const uint128 radicand = uint128{a.significand} << (odd ? 64 : 63);
  // The significand's top bit is set: halved, it converts as a signed integer.
  const double approximate =
      static_cast<double>(static_cast<int64_t>(a.significand >> 1)) * (odd ? 0x1p65 : 0x1p64);
  const Root r = NearestSqrt(radicand, approximate);
  if (r.remainder != 0) RaiseFlags(kFlagPrecision);
  // A root of [2^63, 2^64) needs no rounding step: it is the significand, and the exponent of
  // a root lies well inside the normal range.
  return Extended::Pack(false, static_cast<uint16_t>(kExponentBias + (unbiased >> 1)), r.nearest);
}

}  // namespace

Extended Sqrt(Extended a) {
  if (IsNormal(a) && !a.Sign()) [[likely]]
    return SqrtPositive({false, a.Exponent(), a.significand});
  if (IsUnsupported(a) || IsNaN(a)) return PropagateNaN(a, a);
  if (IsZero(a)) return a;
  if (a.Sign()) return Invalid();  // before the denormal operand check
  if (IsDenormal(a)) RaiseFlags(kFlagDenormal);
  if (IsInfinity(a)) return a;
  return SqrtPositive(Unpack(a));
}

}  // namespace kelvo::x87
