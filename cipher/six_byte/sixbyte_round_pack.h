#pragma once
// The one rounding step every arithmetic result goes through; rounding, overflow and underflow
// are decided here and nowhere else.

#include "cipher/six_byte/sixbyte_internals.h"

namespace kelvo::sixbyte {

// Rounds a 48-bit working field (the 40-bit significand over a guard byte) to a value.
// field must have bit 47 set and nothing above it; value = field / 2^47 * 2^(exponent - 129).
// Rounding adds 0x80 to the guard byte: half up, the lower guard bits ignored. A carry out of
// the significand shifts it right and raises the exponent. An exponent above 255 raises the
// overflow fault and gives 0; below 1 gives 0 without a fault.
inline Unpacked RoundPack(bool negative, int exponent, uint64_t field) {
  field += 0x80;
  const int carry = static_cast<int>(field >> kFieldBits);
  field >>= carry;
  exponent += carry;
  if (exponent > kMaxExponent) [[unlikely]] {
    SixByteFaults().overflow = true;
    return {};
  }
  if (exponent < 1) [[unlikely]]
    return {};
  return {.significand = field >> kGuardBits, .exponent = exponent, .negative = negative};
}

}  // namespace kelvo::sixbyte
