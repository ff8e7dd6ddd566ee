#include "cipher/x87_arithmetic.h"

#include <limits>
#include <utility>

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

#if defined(__x86_64__) || defined(__i386__)

// Every asm block below assumes the normal control word 0x037F.
namespace {

constexpr uint16_t kC0 = X87Arithmetic::kC0, kC1 = X87Arithmetic::kC1, kC2 = X87Arithmetic::kC2,
                   kC3 = X87Arithmetic::kC3;

// Status word exception flags that count as faults: invalid, zero divide, overflow.
constexpr uint16_t kFaultFlags = 0x0001 | 0x0004 | 0x0008;

// pi/4 rounded to the 80-bit value 3FFE C90FDAA22168C235.
constexpr Real kPiOver4 = 0xC90FDAA22168C235p-64L;

// fxam: the class in C3 C2 C0, the sign in C1.
constexpr uint16_t kClassMask = kC3 | kC2 | kC0;
constexpr uint16_t kClassNormal = kC2, kClassZero = kC3, kClassDenormal = kC3 | kC2;

uint16_t Examine(Real x) {
  uint16_t status;
  asm("fxam\n\tfnstsw %0" : "=a"(status) : "t"(x));
  return status;
}

bool IsFinitePositiveOrNegative(uint16_t examined) {
  const uint16_t kind = examined & kClassMask;
  return kind == kClassNormal || kind == kClassDenormal;
}

uint16_t StatusWord() {
  uint16_t status;
  asm volatile("fnstsw %0" : "=a"(status));
  return status;
}

Real Div(Real a, Real b) {
  Real r;
  // GNU as reads this form as st(1) := st / st(1), as with fsubp.
  asm volatile("fdivp %%st, %%st(1)" : "=t"(r) : "0"(a), "u"(b) : "st(1)");
  return r;
}

// One fprem step of r by kPiOver4; the status word after it carries the low quotient bits and
// C2 for an incomplete reduction.
Real PartialRemainder(Real r, uint16_t& status) {
  Real remainder;
  asm volatile("fprem\n\tfnstsw %1" : "=t"(remainder), "=a"(status) : "0"(r), "u"(kPiOver4));
  return remainder;
}

// fptan: tan(r) = y / x. On an 80387 or later x is 1.
std::pair<Real, Real> PartialTangent(Real r) {
  Real x, y;
  asm volatile("fptan" : "=t"(x), "=u"(y) : "0"(r));
  return {y, x};
}

Real Ln2() {
  Real ln2;
  asm("fldln2" : "=t"(ln2));
  return ln2;
}

// y * log2(x)
Real YLog2X(Real y, Real x) {
  Real r;
  asm volatile("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

// y * log2(x + 1), for |x| < 1 - sqrt(2)/2
Real YLog2XPlus1(Real y, Real x) {
  Real r;
  asm volatile("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

Real SinCos(Real x, bool cosine) {
  using A = X87Arithmetic;
  const uint16_t examined = Examine(x);
  if ((examined & kClassMask) == kClassZero) return cosine ? 1.0L : x;
  if (!IsFinitePositiveOrNegative(examined)) return RaiseInvalid();
  const bool negative = !cosine && (examined & kC1) != 0;

  uint16_t status;
  Real r = PartialRemainder(A::Abs(x), status);
  if (status & kC2) return RaiseInvalid();
  // Quotient bits: C0 is bit 2, C3 bit 1, C1 bit 0.
  unsigned octant = ((status & kC0) ? 4 : 0) | ((status & kC3) ? 2 : 0) | ((status & kC1) ? 1 : 0);
  if (cosine) octant = (octant + 2) % 8;
  if (octant % 2 == 1) r = A::Sub(kPiOver4, r);

  const auto [y, x_part] = PartialTangent(r);
  const bool sine_side = octant % 4 == 0 || octant % 4 == 3;
  const Real b = sine_side ? y : x_part;
  const Real a = sine_side ? x_part : y;
  const Real b_squared = A::Sqr(b);  // B * B first, then A * A
  Real h = A::Sqrt(A::Add(b_squared, A::Sqr(a)));
  if (((octant & 4) != 0) != negative) h = -h;
  return Div(b, h);
}

}  // namespace

Real X87Arithmetic::Sin(Real x) { return SinCos(x, false); }
Real X87Arithmetic::Cos(Real x) { return SinCos(x, true); }

Real X87Arithmetic::Ln(Real x) {
  const uint16_t examined = Examine(x);
  if (!IsFinitePositiveOrNegative(examined) || (examined & kC1) != 0) return RaiseInvalid();
  // 1 <= x < 1 + 2^-15 (exponent field 0x3FFF, top 16 significand bits 0x8000) goes through
  // fyl2xp1 on x - 1, which keeps the precision of a result near 0.
  uint16_t sign_exponent;
  uint16_t top_bits;
  std::memcpy(&top_bits, reinterpret_cast<const char*>(&x) + 6, 2);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
  if (sign_exponent == 0x3FFF && top_bits == 0x8000) return YLog2XPlus1(Ln2(), Sub(x, 1.0L));
  return YLog2X(Ln2(), x);
}

void X87Arithmetic::ClearFaults() {
  classification_fault = false;
  asm volatile("fnclex");
}

bool X87Arithmetic::Faulted() { return classification_fault || (StatusWord() & kFaultFlags) != 0; }

#else

Real X87Arithmetic::Sin(Real) { return RaiseInvalid(); }
Real X87Arithmetic::Cos(Real) { return RaiseInvalid(); }
Real X87Arithmetic::Ln(Real) { return RaiseInvalid(); }
void X87Arithmetic::ClearFaults() { classification_fault = false; }
bool X87Arithmetic::Faulted() { return classification_fault; }
Real X87Arithmetic::Unavailable() { return RaiseInvalid(); }

#endif

}  // namespace kelvo
