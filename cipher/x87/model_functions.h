#pragma once
// Sin, Cos and Ln of the model with transcendentals of the caller's choosing, in the form the
// key schedule's MixPassword takes its functions.

#include "cipher/x87/model_ops.h"
#include "cipher/x87/sin_cos_ln.h"

namespace kelvo::x87 {

template <class Transcendentals>
struct ModelFunctions {
  using Real = Extended;
  Transcendentals* transcendentals;

  Real Sin(Real x) const { return SinCos<ModelOps>(x, false, *transcendentals); }
  Real Cos(Real x) const { return SinCos<ModelOps>(x, true, *transcendentals); }
  Real Ln(Real x) const { return x87::Ln<ModelOps>(x, *transcendentals); }
};

}  // namespace kelvo::x87
