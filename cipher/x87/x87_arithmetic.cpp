#include "cipher/x87/x87_arithmetic.h"

// The x87 unit itself; elsewhere the x87 environment is the model.
#if defined(__x86_64__) || defined(__i386__)

#include <limits>

#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/native_transcendentals.h"
#include "cipher/x87/rounded_tangents.h"
#include "cipher/x87/sin_cos_ln.h"

namespace kelvo {
namespace {

using Real = X87Arithmetic::Real;

// Raised for arguments refused before they reach the unit; the status word holds the rest.
thread_local bool classification_fault = false;

Real RaiseInvalid() {
  classification_fault = true;
  return std::numeric_limits<Real>::quiet_NaN();
}

}  // namespace

// Every asm block below assumes the normal control word 0x037F.
namespace {

constexpr uint16_t kC0 = X87Arithmetic::kC0, kC1 = X87Arithmetic::kC1, kC2 = X87Arithmetic::kC2,
                   kC3 = X87Arithmetic::kC3;

// Status word exception flags that count as faults: invalid, zero divide, overflow.
constexpr uint16_t kFaultFlags = 0x0001 | 0x0004 | 0x0008;

uint16_t StatusWord() {
  uint16_t status;
  asm volatile("fnstsw %0" : "=a"(status));
  return status;
}

// The primitive operations Sin, Cos and Ln are built from (sin_cos_ln.h), on the unit itself.
struct NativeOps {
  using Real = long double;

  static x87::Examined Classify(Real x) {
    uint16_t status;
    asm("fxam\n\tfnstsw %0" : "=a"(status) : "t"(x));
    return x87::ExaminedFromStatus(status);
  }
  static Real Abs(Real a) { return X87Arithmetic::Abs(a); }
  static Real Negate(Real a) { return -a; }
  static Real Add(Real a, Real b) { return X87Arithmetic::Add(a, b); }
  static Real Sub(Real a, Real b) { return X87Arithmetic::Sub(a, b); }
  static Real Sqr(Real a) { return X87Arithmetic::Sqr(a); }
  static Real Sqrt(Real a) { return X87Arithmetic::Sqrt(a); }
  static Real Div(Real a, Real b) {
    Real r;
    // GNU as reads this form as st(1) := st / st(1), as with fsubp.
    asm volatile("fdivp %%st, %%st(1)" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
    return r;
  }

  struct Reduction {
    Real remainder;
    unsigned quotient_bits;
    bool incomplete;
  };
  // One fprem step by PiOver4(); the status word after it carries the low quotient bits (C0
  // bit 2, C3 bit 1, C1 bit 0) and C2 for an incomplete reduction.
  static Reduction ReduceByPiOver4(Real r) {
    Real remainder;
    uint16_t status;
    asm volatile("fprem\n\tfnstsw %1" : "=t"(remainder), "=a"(status) : "0"(r), "u"(PiOver4()));
    const unsigned bits =
        ((status & kC0) ? 4 : 0) | ((status & kC3) ? 2 : 0) | ((status & kC1) ? 1 : 0);
    return {remainder, bits, (status & kC2) != 0};
  }

  // pi/4 rounded to the 80-bit value 3FFE C90FDAA22168C235.
  static constexpr Real PiOver4() { return 0xC90FDAA22168C235p-64L; }
  static constexpr Real One() { return 1.0L; }
  static Real Ln2() {
    Real ln2;
    asm("fldln2" : "=t"(ln2));
    return ln2;
  }
  // 1 <= x < 1 + 2^-15: exponent field 0x3FFF, top 16 significand bits 0x8000.
  static bool IsJustAboveOne(Real x) {
    uint16_t sign_exponent, top_bits;
    std::memcpy(&top_bits, reinterpret_cast<const char*>(&x) + 6, 2);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return sign_exponent == 0x3FFF && top_bits == 0x8000;
  }
  static Real RaiseInvalid() { return kelvo::RaiseInvalid(); }
};

x87::NativeTranscendentals native_transcendentals;

// The correctly rounded results worked out, for the arguments the table does not list.
struct RoundedTranscendentals {
  static x87::TangentPair<Real> PartialTangent(Real r) {
    return {x87::ToNative(x87::PartialTangent(x87::FromNative(r))), 1.0L};
  }
  static Real YLog2X(Real y, Real x) {
    return x87::ToNative(x87::YLog2X(x87::FromNative(y), x87::FromNative(x)));
  }
  static Real YLog2XPlus1(Real y, Real x) {
    return x87::ToNative(x87::YLog2XPlus1(x87::FromNative(y), x87::FromNative(x)));
  }
};

Real RoundedSinCos(Real x, bool cosine) {
  const int32_t k = std::fabs(x) <= 0x1p16L ? X87Arithmetic::Trunc(x) : 0;
  if (k != 0 && X87Arithmetic::FromInt(k) == x) {
    if (const std::optional<x87::Extended> tangent = x87::RoundedTangentOf(k)) {
      x87::GivenTangent<Real> given{x87::ToNative(*tangent), 1.0L};
      return x87::SinCos<NativeOps>(x, cosine, given);
    }
  }
  RoundedTranscendentals rounded;
  return x87::SinCos<NativeOps>(x, cosine, rounded);
}

}  // namespace

x87::TangentPair<Real> x87::NativeTranscendentals::PartialTangent(Real r) {
  // fptan: tan(r) = y / x. On an 80387 or later x is 1.
  Real x, y;
  asm volatile("fptan" : "=t"(x), "=u"(y) : "0"(r));
  return {y, x};
}

Real x87::NativeTranscendentals::YLog2X(Real y, Real x) {
  Real r;
  asm volatile("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

// For |x| < 1 - sqrt(2)/2.
Real x87::NativeTranscendentals::YLog2XPlus1(Real y, Real x) {
  Real r;
  asm volatile("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

Real X87Arithmetic::Sin(Real x) { return x87::SinCos<NativeOps>(x, false, native_transcendentals); }
Real X87Arithmetic::Cos(Real x) { return x87::SinCos<NativeOps>(x, true, native_transcendentals); }
Real X87Arithmetic::Ln(Real x) { return x87::Ln<NativeOps>(x, native_transcendentals); }

Real X87Arithmetic::RoundedSin(Real x) { return RoundedSinCos(x, false); }
Real X87Arithmetic::RoundedCos(Real x) { return RoundedSinCos(x, true); }
Real X87Arithmetic::RoundedLn(Real x) {
  RoundedTranscendentals rounded;
  return x87::Ln<NativeOps>(x, rounded);
}

void X87Arithmetic::ClearFaults() {
  classification_fault = false;
  asm volatile("fnclex");
}

bool X87Arithmetic::Faulted() { return classification_fault || (StatusWord() & kFaultFlags) != 0; }

}  // namespace kelvo

#endif
