#include "cipher/six_byte/sixbyte_add.h"
#include "cipher/six_byte/sixbyte_div.h"

namespace kelvo::sixbyte {

namespace {

// Stop once a Newton step moves y by less than 2^-20 of the first estimate's scale.
constexpr int kStopBelow = 20;

Unpacked SqrtUnpacked(Unpacked a) {
  if (a.exponent == 0) return {};
  if (a.negative) {
    SixByteFaults().invalid = true;
    return {};
  }
  // First estimate: a's own significand with the exponent roughly halved (floor division).
  const int first_exponent = (kBias - 1) + ((a.exponent - kBias + 1) >> 1);
  const int threshold = first_exponent - kStopBelow;

  Unpacked y = {.significand = a.significand, .exponent = first_exponent};
  // The estimate shares a's significand, so the first a / y is exactly a power of two; the
  // division, the costly step of the loop, is skipped there.
  Unpacked quotient = {.significand = kLeadingOne, .exponent = a.exponent - first_exponent + kBias};
  // Every quotient and estimate is positive and far from both exponent ends (the first
  // estimate has exponent byte 64 or more), so the adds go straight to the magnitude halves
  // and halving is by the exponent byte alone.
  for (;;) {
    Unpacked next = AddMagnitudes(quotient, y);
    --next.exponent;
    const Unpacked step = SubtractMagnitudes(next, Negated(y));
    y = next;
    if (step.exponent < threshold) return y;
    quotient = DivUnpacked(a, y);
  }
}

}  // namespace

uint64_t SqrtWord(uint64_t a) { return Pack(SqrtUnpacked(Unpack(a))); }

}  // namespace kelvo::sixbyte
