/*
 * Runs the shared sine, cosine and logarithm templates on the model's operations, with one
 * file-wide object supplying the correctly rounded steps.
 */
#include "cipher/x87_model_arithmetic.h"

#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/model_ops.h"
#include "cipher/x87/sin_cos_ln.h"

namespace kelvo {
namespace {

using Real = X87ModelArithmetic::Real;

x87::CorrectlyRoundedTranscendentals correctly_rounded;

}  // namespace

Real X87ModelArithmetic::Sin(Real x) {
  // The flag picks the function: false for sine, true for cosine.
  return x87::SinCos<x87::ModelOps>(x, false, correctly_rounded);
}
Real X87ModelArithmetic::Cos(Real x) {
  return x87::SinCos<x87::ModelOps>(x, true, correctly_rounded);
}
Real X87ModelArithmetic::Ln(Real x) { return x87::Ln<x87::ModelOps>(x, correctly_rounded); }

}  // namespace kelvo
