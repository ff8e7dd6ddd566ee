#pragma once
// The x87's partial tangent and logarithm instructions as correctly rounded results, computed
// with MPFR. Their last bit is what differs between processor families; a candidate search
// needs, besides the nearest value, its other neighbour and how close the exact value came to
// the midpoint between them.

#include "cipher/x87/extended.h"
#include "cipher/x87/sin_cos_ln.h"

namespace kelvo::x87 {

struct RoundedResult {
  Extended nearest;          // the exact value rounded to nearest even, 64-bit precision
  Extended other_neighbour;  // the next representable value on the exact value's other side
  // |exact - midpoint(nearest, other_neighbour)| in ulps of that pair: 0 on the midpoint,
  // 0.5 when the exact value is representable (nearest itself).
  double midpoint_distance;
};

// tan(r), the Y of fptan (whose X is 1 on every 80387 and later). The reduction gives
// 0 <= r <= pi/4; any finite r is computed correctly.
RoundedResult PartialTangentRounded(Extended r);
// y * log2(x) (fyl2x), y and x finite, x > 0.
RoundedResult YLog2XRounded(Extended y, Extended x);
// y * log2(1 + x) (fyl2xp1), y and x finite, x > -1.
RoundedResult YLog2XPlus1Rounded(Extended y, Extended x);

// The nearest values alone, raising the flags their rounding raises (inexact, underflow);
// arguments outside the domains above raise invalid and give the real indefinite, and a NaN
// argument propagates.
Extended PartialTangent(Extended r);
Extended YLog2X(Extended y, Extended x);
Extended YLog2XPlus1(Extended y, Extended x);

// The nearest values in the form Sin, Cos and Ln take their transcendentals.
struct CorrectlyRoundedTranscendentals {
  static TangentPair<Extended> PartialTangent(Extended r) { return {x87::PartialTangent(r), kOne}; }
  static Extended YLog2X(Extended y, Extended x) { return x87::YLog2X(y, x); }
  static Extended YLog2XPlus1(Extended y, Extended x) { return x87::YLog2XPlus1(y, x); }
};

}  // namespace kelvo::x87
