#pragma once
// The primitive operations Sin, Cos and Ln are built from (sin_cos_ln.h), in the software
// model: exact double-extended arithmetic, faults raised into exception_flags.

#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_internals.h"

namespace kelvo::x87 {

struct ModelOps {
  using Real = Extended;

  static Examined Classify(Real x) { return x87::Classify(x); }
  static Real Abs(Real a) { return x87::Abs(a); }
  static Real Negate(Real a) { return x87::Negate(a); }
  static Real Add(Real a, Real b) { return x87::Add(a, b); }
  static Real Sub(Real a, Real b) { return x87::Sub(a, b); }
  static Real Sqr(Real a) { return x87::Mul(a, a); }
  static Real Sqrt(Real a) { return x87::Sqrt(a); }
  static Real Div(Real a, Real b) { return x87::Div(a, b); }

  // One fprem step: {remainder, quotient_bits, incomplete}.
  static PartialRemainder ReduceByPiOver4(Real r) { return Fprem(r, PiOver4()); }

  static constexpr Real PiOver4() { return Extended::Pack(false, 0x3FFE, 0xC90FDAA22168C235); }
  static constexpr Real One() { return kOne; }
  // ln 2 rounded to nearest, as fldln2 loads it.
  static constexpr Real Ln2() { return Extended::Pack(false, 0x3FFE, 0xB17217F7D1CF79AC); }
  // 1 <= x < 1 + 2^-15: exponent field 0x3FFF, top 16 significand bits 0x8000.
  static constexpr bool IsJustAboveOne(Real x) {
    return x.sign_exponent == 0x3FFF && (x.significand >> 48) == 0x8000;
  }
  static Real RaiseInvalid() { return detail::Invalid(); }
};

}  // namespace kelvo::x87
