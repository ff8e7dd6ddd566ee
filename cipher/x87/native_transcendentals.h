#pragma once
// The x87's own partial tangent and logarithm instructions, in the form Sin, Cos and Ln take
// their transcendentals (sin_cos_ln.h). x86 only; each assumes control word 0x037F.

#include "cipher/x87/sin_cos_ln.h"

namespace kelvo::x87 {

#if defined(__x86_64__) || defined(__i386__)
struct NativeTranscendentals {
  static TangentPair<long double> PartialTangent(long double r);  // fptan
  static long double YLog2X(long double y, long double x);        // fyl2x
  static long double YLog2XPlus1(long double y, long double x);   // fyl2xp1
};
#endif

}  // namespace kelvo::x87
