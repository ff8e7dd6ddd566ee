/*
 * Lets code written against an arithmetic type run on six-byte reals: each operation forwards to a
 * SixByte routine, so rounding is decided there and not here. The struct holds no state. Faults
 * gather in the thread-local record of SixByteFaults(), so clearing, computing and testing belong
 * on one thread.
 */
#pragma once
// The software arithmetic environment: every cipher value a SixByteReal, no x87 instruction.

#include <cstdint>

#include "cipher/six_byte/six_byte_real.h"

namespace kelvo {

struct SoftwareArithmetic {
  using Real = SixByteReal;
  static constexpr uint8_t kCoprocessorKind = 0;

  // The first byte is the exponent, the last holds the sign and top fraction bits. For k10, 0x84
  // gives 2^(132 - 129) = 8 and 0x20 a fraction of 1/4, so 8 * 1.25 = 10.
  static constexpr Real k2 = Real::FromBytes(0x82, 0x00, 0x00, 0x00, 0x00, 0x00);
  static constexpr Real k3 = Real::FromBytes(0x82, 0x00, 0x00, 0x00, 0x00, 0x40);
  static constexpr Real k10 = Real::FromBytes(0x84, 0x00, 0x00, 0x00, 0x00, 0x20);
  static constexpr Real k100 = Real::FromBytes(0x87, 0x00, 0x00, 0x00, 0x00, 0x48);
  static constexpr Real k256 = Real::FromBytes(0x89, 0x00, 0x00, 0x00, 0x00, 0x00);
  static constexpr Real k1000 = Real::FromBytes(0x8A, 0x00, 0x00, 0x00, 0x00, 0x7A);
  static constexpr Real k10000 = Real::FromBytes(0x8E, 0x00, 0x00, 0x00, 0x40, 0x1C);

  static Real FromInt(int32_t n) { return SixByteFromInt(n); }
  static Real Add(Real a, Real b) { return SixByteAdd(a, b); }
  static Real Sub(Real a, Real b) { return SixByteSub(a, b); }
  static Real Mul(Real a, Real b) { return SixByteMul(a, b); }
  static Real Sqr(Real a) { return SixByteMul(a, a); }
  static Real Abs(Real a) { return SixByteAbs(a); }
  static bool IsNegative(Real a) { return a.IsNegative(); }
  static bool Less(Real a, Real b) { return SixByteCompare(a, b) < 0; }
  // By value, unlike operator==, which tells apart zeros whose other bytes differ.
  static bool Equal(Real a, Real b) { return SixByteCompare(a, b) == 0; }
  static Real Int(Real a) { return SixByteInt(a); }
  static Real Frac(Real a) { return SixByteFrac(a); }
  static int32_t Trunc(Real a) { return SixByteTrunc(a); }
  static Real Sqrt(Real a) { return SixByteSqrt(a); }
  static Real Sin(Real a) { return SixByteSin(a); }
  static Real Cos(Real a) { return SixByteCos(a); }
  static Real Ln(Real a) { return SixByteLn(a); }

  // Call before the sequence to be tested: a faulting operation just returns 0, so its result
  // alone does not reveal the fault.
  static void ClearFaults() { SixByteFaults() = {}; }
  static bool Faulted() { return SixByteFaults().Any(); }
  // The bytes that make up a value; zeros are produced as six zero bytes.
  static constexpr size_t kValueBytes = 6;
};

}  // namespace kelvo
