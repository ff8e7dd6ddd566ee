#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_round_pack.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

// Two 64-bit quotient digits and the remainder's sticky bit: 128 bits to round from.
Extended DivFinite(bool negative, Unpacked a, Unpacked b) {
  const bool smaller = a.significand < b.significand;
  int32_t exponent = a.exponent - b.exponent + kExponentBias - (smaller ? 1 : 0);
  const uint128 numerator = uint128{a.significand} << (smaller ? 64 : 63);
  const uint64_t high = static_cast<uint64_t>(numerator / b.significand);  // 2^63 <= high < 2^64
  const uint128 rest = (numerator % b.significand) << 64;
  uint64_t low = static_cast<uint64_t>(rest / b.significand);
  if (rest % b.significand != 0) low |= 1;
  return RoundPack(negative, exponent, uint128{high} << 64 | low);
}

}  // namespace

Extended Div(Extended a, Extended b) {
  if (IsUnsupported(a) || IsUnsupported(b) || IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  const bool negative = a.Sign() != b.Sign();
  const Extended infinity = Extended::Pack(negative, kMaxExponent, kIntegerBit);
  const Extended zero = Extended::Pack(negative, 0, 0);
  if (IsZero(b)) {
    if (IsZero(a)) return Invalid();
    // Division by zero comes before the denormal operand check.
    if (!IsInfinity(a)) RaiseFlags(kFlagZeroDivide);
    return infinity;
  }
  if (IsDenormal(a) || IsDenormal(b)) RaiseFlags(kFlagDenormal);
  if (IsInfinity(a)) return IsInfinity(b) ? Invalid() : infinity;
  if (IsInfinity(b)) return zero;
  if (IsZero(a)) return zero;
  return DivFinite(negative, Unpack(a), Unpack(b));
}

}  // namespace kelvo::x87
