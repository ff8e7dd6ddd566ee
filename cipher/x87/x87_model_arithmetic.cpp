/*
 * Runs the shared Sin, Cos and Ln algorithms on the software model's operations, with correctly
 * rounded tangents and logarithms; listed tangents are looked up, others worked out.
 */
#include "cipher/x87/x87_model_arithmetic.h"

#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/model_ops.h"
#include "cipher/x87/rounded_tangents.h"
#include "cipher/x87/sin_cos_ln.h"

namespace kelvo {
namespace {

using Real = X87ModelArithmetic::Real;

x87::CorrectlyRoundedTranscendentals correctly_rounded;

// The key schedule's arguments are integers whose tangents are listed.
Real SinCos(Real x, bool cosine) {
  const int32_t k = x.Exponent() < 0x400F ? x87::Trunc32(x) : 0;  // |x| < 2^16, no NaN
  // Converting back rejects fractions: 2.5 truncates to 2, which is not 2.5, and takes the general
  // path. So do 0 and integers beyond the table, such as 40000.
  if (k != 0 && x87::FromInt32(k) == x) {
    if (const std::optional<Real> tangent = x87::RoundedTangentOf(k)) {
      x87::GivenTangent<Real> given{*tangent, x87::kOne};
      return x87::SinCos<x87::ModelOps>(x, cosine, given);
    }
  }
  return x87::SinCos<x87::ModelOps>(x, cosine, correctly_rounded);
}

}  // namespace

Real X87ModelArithmetic::Sin(Real x) { return SinCos(x, false); }
Real X87ModelArithmetic::Cos(Real x) { return SinCos(x, true); }
Real X87ModelArithmetic::Ln(Real x) { return x87::Ln<x87::ModelOps>(x, correctly_rounded); }

}  // namespace kelvo
