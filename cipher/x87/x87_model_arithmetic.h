#pragma once
// The x87 arithmetic environment in software: the same interface as X87Arithmetic, with every
// value an x87::Extended and every operation computed as the x87 does it under control word
// 0x037F (exact, round to nearest even, exceptions masked). The faults are the model's flags
// (invalid, zero divide, overflow). The partial tangent and the logarithms are the correctly
// rounded ones, so the results are those of no processor in particular but of every processor
// whose last bits happen to be right. Plain integer code: it runs where there is no x87.

#include <cstddef>
#include <cstdint>

#include "cipher/x87/exception_flags.h"
#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_internals.h"

namespace kelvo {

struct X87ModelArithmetic {
  using Real = x87::Extended;
  static constexpr uint8_t kCoprocessorKind = 3;

  // The integer constants, exact: sign and exponent field, then the significand.
  static constexpr Real k2 = Real::Pack(false, 0x4000, 0x8000000000000000);
  static constexpr Real k3 = Real::Pack(false, 0x4000, 0xC000000000000000);
  static constexpr Real k10 = Real::Pack(false, 0x4002, 0xA000000000000000);
  static constexpr Real k100 = Real::Pack(false, 0x4005, 0xC800000000000000);
  static constexpr Real k256 = Real::Pack(false, 0x4007, 0x8000000000000000);
  static constexpr Real k1000 = Real::Pack(false, 0x4008, 0xFA00000000000000);
  static constexpr Real k10000 = Real::Pack(false, 0x400C, 0x9C40000000000000);

  static Real FromInt(int32_t n) { return x87::FromInt32(n); }
  static Real Add(Real a, Real b) { return x87::Add(a, b); }
  static Real Sub(Real a, Real b) { return x87::Sub(a, b); }
  static Real Mul(Real a, Real b) { return x87::Mul(a, b); }
  static Real Sqr(Real a) { return x87::Mul(a, a); }
  static Real Sqrt(Real a) { return x87::Sqrt(a); }
  static Real Abs(Real a) { return x87::Abs(a); }
  // ftst: -0 is not negative, a NaN raises invalid.
  static bool IsNegative(Real a) { return x87::CompareWithZero(a) == x87::Ordering::kLess; }
  static Real Int(Real a) { return x87::Int(a); }
  static Real Frac(Real a) { return x87::Frac(a); }
  static int32_t Trunc(Real a) { return x87::Trunc32(a); }
  static bool Less(Real a, Real b) { return x87::Compare(a, b) == x87::Ordering::kLess; }
  // Two normal values are equal exactly when their bits are: the generators' repeat test.
  static bool Equal(Real a, Real b) {
    if (x87::detail::IsNormal(a) && x87::detail::IsNormal(b)) [[likely]]
      return a == b;
    return x87::Compare(a, b) == x87::Ordering::kEqual;
  }

  static Real Sin(Real x);
  static Real Cos(Real x);
  static Real Ln(Real x);
  // With the correctly rounded partial tangent and logarithm: the model's own.
  static Real RoundedSin(Real x) { return Sin(x); }
  static Real RoundedCos(Real x) { return Cos(x); }
  static Real RoundedLn(Real x) { return Ln(x); }

  static void ClearFaults() { x87::exception_flags = 0; }
  static bool Faulted() { return (x87::exception_flags & x87::kFaultFlags) != 0; }

  static constexpr size_t kValueBytes = 10;
};

}  // namespace kelvo
