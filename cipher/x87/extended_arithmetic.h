#pragma once
// Exact IEEE 754 double-extended operations in portable integer code: the x87 under control
// word 0x037F (every exception masked, 64-bit precision, round to nearest even), result for
// result and flag for flag, including NaNs, infinities, signed zeros and denormals. Events
// are raised into exception_flags (exception_flags.h).
//
// Operands the 80387 refuses (unnormals, pseudo-infinities, pseudo-NaNs) raise invalid and
// give the real indefinite; pseudo-denormals are taken as denormals of exponent 1.

#include <cstdint>

#include "cipher/x87/extended.h"
#include "cipher/x87/x87_class.h"

namespace kelvo::x87 {

Extended Add(Extended a, Extended b);  // fadd
Extended Sub(Extended a, Extended b);  // fsub: a - b
Extended Mul(Extended a, Extended b);  // fmul
Extended Div(Extended a, Extended b);  // fdiv: a / b
Extended Sqrt(Extended a);             // fsqrt

// fprem: a - q * b with q = a / b truncated toward zero, computed exactly.
struct PartialRemainder {
  Extended remainder;
  unsigned quotient_bits = 0;  // the low three bits of q, as C0 (bit 2), C3 (bit 1), C1 (bit 0)
  bool incomplete = false;     // C2: the exponents differ by 64 or more, a is only reduced
};
PartialRemainder Fprem(Extended a, Extended b);

enum class RoundingMode { kNearestEven, kTowardZero };
Extended RoundToInt(Extended a, RoundingMode mode);  // frndint under that rounding

// Int, Frac and Trunc as the cipher uses them: under round toward zero.
Extended Int(Extended a);
Extended Frac(Extended a);    // a - Int(a), exact, so the sign of a stays; +0 for integers
int32_t Trunc32(Extended a);  // fistp: out of range or NaN gives 0x80000000 and invalid

Extended FromInt32(int32_t n);  // fild: exact

enum class Ordering { kLess, kEqual, kGreater, kUnordered };
Ordering Compare(Extended a, Extended b);  // fcom: a NaN operand raises invalid
Ordering CompareWithZero(Extended a);      // ftst: -0 equals 0

constexpr Extended Abs(Extended a) { return {a.significand, uint16_t(a.sign_exponent & 0x7FFF)}; }
constexpr Extended Negate(Extended a) {
  return {a.significand, uint16_t(a.sign_exponent ^ 0x8000)};
}

Examined Classify(Extended a);  // fxam

}  // namespace kelvo::x87
