#include <bit>

#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_internals.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

constexpr int32_t kIntegerIndefinite = INT32_MIN;  // 0x80000000
constexpr uint16_t kExponentOfOne = 0x3FFF;
constexpr uint16_t kExponentOf2To31 = kExponentOfOne + 31;

int32_t OutOfRange() {
  RaiseFlags(kFlagInvalid);
  return kIntegerIndefinite;
}

}  // namespace

Extended FromInt32(int32_t n) {
  if (n == 0) return kPositiveZero;
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const int shift = std::countl_zero(magnitude);
  return Extended::Pack(n < 0, static_cast<uint16_t>(kExponentOfOne + 63 - shift),
                        magnitude << shift);
}

int32_t Trunc32(Extended a) {
  if (!IsNormal(a)) [[unlikely]] {
    if (IsZero(a)) return 0;
    if (!IsDenormal(a)) return OutOfRange();  // NaN, infinity, unsupported
    RaiseFlags(kFlagPrecision);               // fistp does not flag a denormal operand
    return 0;
  }
  const uint16_t exponent = a.Exponent();
  if (exponent < kExponentOfOne) {
    RaiseFlags(kFlagPrecision);
    return 0;
  }
  if (exponent > kExponentOf2To31) return OutOfRange();
  // Of the values from 2^31 on, only those that truncate to -2^31 fit.
  const bool fits =
      exponent < kExponentOf2To31 || (a.Sign() && (a.significand >> 32) == 0x80000000);
  if (!fits) return OutOfRange();
  const int shift = 63 - (exponent - kExponentOfOne);  // 32..63
  if ((a.significand << (64 - shift)) != 0) RaiseFlags(kFlagPrecision);
  const uint32_t magnitude = static_cast<uint32_t>(a.significand >> shift);
  return static_cast<int32_t>(a.Sign() ? 0 - magnitude : magnitude);
}

}  // namespace kelvo::x87
