#pragma once
// The 6-byte software real of the software arithmetic environment, and its operations.
// Every operation is bit-exact: the cipher's bytes depend on each rounding rule here.

#include <array>
#include <cstdint>

#include "cipher/arithmetic_faults.h"

namespace kelvo {

// Bytes as stored:
//   0      exponent e, bias 129; e == 0 means the value 0 whatever the other bytes hold
//   1..5   39-bit fraction f, little-endian, in bits 0..38 of the 40-bit field
//   5:7    sign (1 = negative)
// Value = (-1)^sign * 2^(e - 129) * (1 + f / 2^39).
struct SixByteReal {
  std::array<uint8_t, 6> bytes{};

  static constexpr SixByteReal FromBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                         uint8_t b4, uint8_t b5) {
    return SixByteReal{{b0, b1, b2, b3, b4, b5}};
  }

  constexpr uint8_t Exponent() const { return bytes[0]; }
  constexpr bool IsZero() const { return bytes[0] == 0; }
  constexpr bool IsNegative() const { return !IsZero() && (bytes[5] & 0x80) != 0; }

  // The 40-bit significand with the implied leading 1 in bit 39 (undefined for zero).
  constexpr uint64_t Significand() const {
    uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
    return (fraction & 0x7F'FFFF'FFFFull) | 0x80'0000'0000ull;
  }

  // Byte equality: the exact state comparison the cycle detection relies on.
  friend constexpr bool operator==(const SixByteReal&, const SixByteReal&) = default;
};

// Faults are raised into SixByteFaults() (thread-local) and never stop the program; a faulting
// operation returns 0.
ArithmeticFaults& SixByteFaults();

SixByteReal SixByteAdd(SixByteReal a, SixByteReal b);
SixByteReal SixByteSub(SixByteReal a, SixByteReal b);
SixByteReal SixByteMul(SixByteReal a, SixByteReal b);
SixByteReal SixByteDiv(SixByteReal a, SixByteReal b);
SixByteReal SixByteNeg(SixByteReal a);
SixByteReal SixByteAbs(SixByteReal a);
// -1, 0 or 1: by sign, then exponent, then significand; 0 equals only 0.
int SixByteCompare(SixByteReal a, SixByteReal b);
SixByteReal SixByteFromInt(int32_t n);
SixByteReal SixByteInt(SixByteReal a);
SixByteReal SixByteFrac(SixByteReal a);
int32_t SixByteTrunc(SixByteReal a);
SixByteReal SixByteSqrt(SixByteReal a);
SixByteReal SixByteSin(SixByteReal x);
SixByteReal SixByteCos(SixByteReal x);
SixByteReal SixByteLn(SixByteReal x);

}  // namespace kelvo
