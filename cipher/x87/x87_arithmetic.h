#pragma once
// The x87 arithmetic environment: 80-bit extended reals computed by the x87 unit itself.
//
// Faults. The old programs ran under control word 0x1332 (0x1330 on an 8087 or 80287), which
// unmasks invalid operation, division by zero and overflow so that they trap. Here no fault may
// stop the program, so everything runs under Linux's default control word 0x037F: the same
// 64-bit precision and round to nearest even, only with every exception masked, so each
// operation that does not fault gives the same bits. A fault is a flag instead: the sticky
// IE/ZE/OE bits of the status word, plus a thread-local flag for arguments Sin, Cos and Ln
// refuse before they reach the unit. Faulted() reads both, ClearFaults() clears both.
//
// The hot operations are inline asm on the "t"/"u" stack registers, so the generators' values
// stay on the x87 stack between calls. They are volatile: the status flags are an output the
// compiler cannot see, and no operation may be dropped or moved past a Faulted().

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "cipher/x87/x87_model_arithmetic.h"

namespace kelvo {

#if defined(__x86_64__) || defined(__i386__)
struct X87Arithmetic {
  using Real = long double;
  static constexpr uint8_t kCoprocessorKind = 3;  // 80387 or later: every x86-64 processor

  // Held as single reals and widened, as the old programs did; all exact.
  static constexpr Real k2 = 2.0f, k3 = 3.0f, k10 = 10.0f, k100 = 100.0f, k256 = 256.0f,
                        k1000 = 1000.0f, k10000 = 10000.0f;

  static Real FromInt(int32_t n) { return n; }  // exact

  // Control word 0x037F: IEEE at 64-bit precision, round to nearest even.
  static Real Add(Real a, Real b) {
    Real r;
    asm volatile("faddp %%st, %%st(1)" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
    return r;
  }
  static Real Sub(Real a, Real b) {
    Real r;
    // GNU as reads this non-commutative form with %st as source as st(1) := st - st(1).
    asm volatile("fsubp %%st, %%st(1)" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
    return r;
  }
  static Real Mul(Real a, Real b) {
    Real r;
    asm volatile("fmulp %%st, %%st(1)" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
    return r;
  }
  static Real Sqr(Real a) {
    Real r;
    asm volatile("fmul %%st(0), %%st" : "=t"(r) : "0"(a));
    return r;
  }
  static Real Sqrt(Real a) {
    Real r;
    asm volatile("fsqrt" : "=t"(r) : "0"(a));
    return r;
  }
  static Real Abs(Real a) {
    Real r;
    asm("fabs" : "=t"(r) : "0"(a));
    return r;
  }
  // The coprocessor compare with 0: -0 is not negative, a NaN raises invalid.
  static bool IsNegative(Real a) {
    uint16_t status;
    asm volatile("ftst\n\tfnstsw %0" : "=a"(status) : "t"(a));
    return (status & (kC3 | kC2 | kC0)) == kC0;
  }

  // Int, Frac and Trunc give the bits the old programs got under control word 0x1F3F (round
  // toward zero), without loading a control word: fldcw is slow on some processors and these
  // run for every byte. Quiet compares pick the path, so a NaN raises nothing it would not.
  static Real Int(Real a) {
    if (std::isgreater(a, 0.0L) && std::isless(a, kTwoTo63)) return TruncatePositive(a);
    // -0 for -1 < a < 0, as rounding toward zero gives it.
    if (std::isless(a, 0.0L) && std::isgreater(a, -kTwoTo63)) return -TruncatePositive(-a);
    return RoundIntegral(a);
  }
  // a - Int(a), exact, so the sign of a stays; an integral a leaves +0.
  static Real Frac(Real a) {
    if (std::isgreater(a, 0.0L) && std::isless(a, kTwoTo63)) return Sub(a, TruncatePositive(a));
    if (std::isless(a, 0.0L) && std::isgreater(a, -kTwoTo63)) return Add(a, TruncatePositive(-a));
    return Sub(a, RoundIntegral(a));
  }
  // fisttp truncates whatever the rounding mode. Out of range (or NaN) gives the integer
  // indefinite 0x80000000 and raises invalid, as fistp under 0x1F3F did.
  static int32_t Trunc(Real a) {
    int32_t r;
    asm volatile("fisttpl %0" : "=m"(r) : "t"(a) : "st");
    return r;
  }

  // Ordered compares on the register values (fcomi): no fault for the values the cipher holds,
  // and no trip through memory.
  static bool Less(Real a, Real b) { return a < b; }
  static bool Equal(Real a, Real b) { return a == b; }

  static Real Sin(Real x);
  static Real Cos(Real x);
  static Real Ln(Real x);
  // With the correctly rounded partial tangent and logarithm in place of the unit's own, the
  // rest on the unit: the key schedule as every processor computes it, at the unit's speed.
  static Real RoundedSin(Real x);
  static Real RoundedCos(Real x);
  static Real RoundedLn(Real x);

  static void ClearFaults();
  static bool Faulted();

  // The bytes that make up a value: a long double has 10, the rest is padding.
  static constexpr size_t kValueBytes = std::min<size_t>(10, sizeof(Real));

  // Condition code bits of the status word.
  static constexpr uint16_t kC0 = 0x0100, kC1 = 0x0200, kC2 = 0x0400, kC3 = 0x4000;

 private:
  static constexpr Real kTwoTo63 = 0x1p63L;

  // 0 < a < 2^63: through a 64-bit integer, which holds Int(a) exactly.
  static Real TruncatePositive(Real a) {
    Real r;
    int64_t whole;
    asm volatile("fisttpll %1\n\tfildll %1" : "=t"(r), "=m"(whole) : "0"(a));
    return r;
  }
  // Zeros, |a| >= 2^63, infinities and NaN: values frndint gives back alike in every rounding
  // mode (a signalling NaN comes back quiet, raising invalid).
  static Real RoundIntegral(Real a) {
    Real r;
    asm volatile("frndint" : "=t"(r) : "0"(a));
    return r;
  }
};
#else
// Without an x87 unit the x87 environment is the software model.
struct X87Arithmetic : X87ModelArithmetic {};
#endif

}  // namespace kelvo
