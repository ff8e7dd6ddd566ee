#pragma once
// The key schedule's partial tangents and logarithms with chosen last bits. Each call's result
// is its base's (this processor's own, or the correctly rounded one), or that value's other
// neighbour where the caller moves the call. Every call is recorded with how close its exact
// value came to a rounding midpoint, which is where processors differ.

#include <cstddef>
#include <vector>

#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/sin_cos_ln.h"

namespace kelvo::x87 {

// kNative only where the processor has an x87.
enum class LastBitsBase { kNative, kCorrectlyRounded };

struct TranscendentalCall {
  enum class Kind { kTangent, kYLog2X, kYLog2XPlus1 } kind;
  Extended y, x;  // the arguments (y unused for the tangent)
  RoundedResult rounded;
  Extended native;  // the unit's own result; the nearest where there is no unit
};

// The calls of one password's key schedule, kept across runs: a run with other results meets
// the same tangent arguments again, and only a changed argument is worked out anew.
using TranscendentalCalls = std::vector<TranscendentalCall>;

class SteeredTranscendentals {
 public:
  // `moved[i]` moves call i to its other neighbour; calls past its end are not moved.
  SteeredTranscendentals(TranscendentalCalls& calls, LastBitsBase base,
                         const std::vector<bool>& moved = kNoneMoved)
      : calls_(calls), base_(base), moved_(moved) {}

  TangentPair<Extended> PartialTangent(Extended r);
  Extended YLog2X(Extended y, Extended x);
  Extended YLog2XPlus1(Extended y, Extended x);

  // The index the next call will have in `calls`.
  size_t next_call() const { return next_; }

 private:
  Extended Result(TranscendentalCall::Kind kind, Extended y, Extended x);

  static inline const std::vector<bool> kNoneMoved;

  TranscendentalCalls& calls_;
  LastBitsBase base_;
  const std::vector<bool>& moved_;
  size_t next_ = 0;
};

}  // namespace kelvo::x87
