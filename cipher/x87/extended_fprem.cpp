#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_round_pack.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

// An exponent difference the x87 reduces in one step.
constexpr int kCompleteBelow = 64;
// Beyond it, one step reduces by b * 2^(distance - N) only. Intel's manual leaves N "between
// 32 and 63"; the processors here take 32 + distance mod 32. The cipher reads only C2.
constexpr int IncompleteStep(int distance) { return 32 + distance % 32; }

// a - q * b for 0 <= d < 64 with q = floor(a / b): computed exactly in 128 bits. `scale`
// shifts b up for an incomplete step.
PartialRemainder Reduce(Unpacked a, Unpacked b, int distance, int scale) {
  const uint128 numerator = uint128{a.significand} << distance;
  const uint64_t quotient = static_cast<uint64_t>(numerator / b.significand);
  const uint64_t remainder = static_cast<uint64_t>(numerator % b.significand);
  PartialRemainder result;
  result.quotient_bits = static_cast<unsigned>(quotient & 7);
  // The remainder lies on the grid of b (or of a), so packing it is exact.
  result.remainder =
      remainder == 0 ? Extended::Pack(a.negative, 0, 0)
                     : NormaliseRoundPack(a.negative, b.exponent + scale, uint128{remainder} << 64);
  return result;
}

}  // namespace

PartialRemainder Fprem(Extended a, Extended b) {
  if (IsUnsupported(a) || IsUnsupported(b) || IsNaN(a) || IsNaN(b)) return {PropagateNaN(a, b)};
  if (IsInfinity(a) || IsZero(b)) return {Invalid()};  // before the denormal operand check
  if (IsDenormal(a) || IsDenormal(b)) RaiseFlags(kFlagDenormal);
  if (IsZero(a) || IsInfinity(b)) return {Canonical(a)};
  const Unpacked ua = Unpack(a), ub = Unpack(b);
  const int distance = ua.exponent - ub.exponent;
  if (distance < 0) return {Canonical(a)};
  if (distance < kCompleteBelow) return Reduce(ua, ub, distance, 0);
  // Incomplete: reduce by b * 2^(distance - N) only and report C2, quotient bits clear.
  const int step = IncompleteStep(distance);
  PartialRemainder partial = Reduce(ua, ub, step, distance - step);
  partial.quotient_bits = 0;
  partial.incomplete = true;
  return partial;
}

}  // namespace kelvo::x87
