#pragma once
// Sin, Cos and Ln of the coprocessor environment, written once for the native unit and for
// the model. The algorithm is fixed bit for bit: reduction by the 80-bit pi/4 with fprem, the
// octant from the quotient bits, the partial tangent, Sqrt(B * B + A * A) and B / h; Ln goes
// through fyl2xp1 just above 1 and fyl2x elsewhere.
//
// `Ops` supplies the primitive operations on its `Real` as static functions:
//   Examined Classify(Real)                      fxam
//   Real Abs(Real), Negate(Real), Add, Sub, Sqr, Sqrt, Div
//   ReduceByPiOver4(Real) -> {remainder, quotient_bits, incomplete}   one fprem step
//   Real PiOver4(), One(), Ln2()                 3FFE:C90FDAA22168C235, 1, fldln2
//   bool IsJustAboveOne(Real)                    exponent field 0x3FFF, top 16 bits 0x8000
//   Real RaiseInvalid()                          the fault of a refused argument
// `transcendentals` supplies the instructions whose last bits differ between processors, so
// a caller can run Sin, Cos and Ln with chosen results:
//   TangentPair<Real> PartialTangent(Real r)     fptan: tan(r) = y / x
//   Real YLog2X(Real y, Real x)                  fyl2x: y * log2(x)
//   Real YLog2XPlus1(Real y, Real x)             fyl2xp1: y * log2(1 + x)

#include "cipher/x87/x87_class.h"

namespace kelvo::x87 {

template <class Real>
struct TangentPair {
  Real y;
  Real x;
};

// A partial tangent known beforehand: SinCos with it gives the Sin or Cos it makes.
template <class Real>
struct GivenTangent {
  Real y;
  Real x;  // 1 on every 80387 and later
  TangentPair<Real> PartialTangent(Real) const { return {y, x}; }
};

template <class Ops, class Transcendentals>
typename Ops::Real SinCos(typename Ops::Real x, bool cosine, Transcendentals& transcendentals) {
  using Real = typename Ops::Real;
  const Examined examined = Ops::Classify(x);
  if (examined.kind == X87Class::kZero) return cosine ? Ops::One() : x;
  if (!examined.IsFiniteNonZero()) return Ops::RaiseInvalid();
  const bool negative = !cosine && examined.negative;

  const auto reduced = Ops::ReduceByPiOver4(Ops::Abs(x));
  if (reduced.incomplete) return Ops::RaiseInvalid();
  unsigned octant = reduced.quotient_bits;
  if (cosine) octant = (octant + 2) % 8;
  Real r = reduced.remainder;
  if (octant % 2 == 1) r = Ops::Sub(Ops::PiOver4(), r);

  const TangentPair<Real> tangent = transcendentals.PartialTangent(r);
  const bool sine_side = octant % 4 == 0 || octant % 4 == 3;
  const Real b = sine_side ? tangent.y : tangent.x;
  const Real a = sine_side ? tangent.x : tangent.y;
  const Real b_squared = Ops::Sqr(b);  // B * B first, then A * A
  Real h = Ops::Sqrt(Ops::Add(b_squared, Ops::Sqr(a)));
  if (((octant & 4) != 0) != negative) h = Ops::Negate(h);
  return Ops::Div(b, h);
}

template <class Ops, class Transcendentals>
typename Ops::Real Ln(typename Ops::Real x, Transcendentals& transcendentals) {
  const Examined examined = Ops::Classify(x);
  if (!examined.IsFiniteNonZero() || examined.negative) return Ops::RaiseInvalid();
  // Just above 1, fyl2xp1 on x - 1 keeps the precision of a result near 0.
  if (Ops::IsJustAboveOne(x))
    return transcendentals.YLog2XPlus1(Ops::Ln2(), Ops::Sub(x, Ops::One()));
  return transcendentals.YLog2X(Ops::Ln2(), x);
}

}  // namespace kelvo::x87
