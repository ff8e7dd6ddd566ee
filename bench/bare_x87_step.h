#pragma once
// The bare x87 generator step, Frac(Sqrt(v) * 10000) then Trunc(v * 256) and nothing else: the
// figure no x87 path can beat, which the other benchmarks are set against.

#include <cstddef>

#include "cipher/x87/x87_arithmetic.h"

namespace kelvo {

// Runs `steps` steps from `v`; returns the sum of the offsets, so none is optimised away.
inline int BareX87Steps(X87Arithmetic::Real& v, size_t steps) {
  using A = X87Arithmetic;
  int offsets = 0;
  for (size_t i = 0; i < steps; ++i) {
    v = A::Frac(A::Mul(A::Sqrt(v), A::k10000));
    offsets += A::Trunc(A::Mul(v, A::k256));
  }
  return offsets;
}

}  // namespace kelvo
