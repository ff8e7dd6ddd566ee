#include "cipher/six_byte/sixbyte_internals.h"

namespace kelvo::sixbyte {

namespace {

// A signed key that orders like the values: exponent byte above significand, negated for
// negatives, and 0 for every zero.
int64_t OrderKey(uint64_t word) {
  const Unpacked a = Unpack(word);
  if (a.exponent == 0) return 0;
  const auto magnitude =
      static_cast<int64_t>(static_cast<uint64_t>(a.exponent) << kSignificandBits | a.significand);
  return a.negative ? -magnitude : magnitude;
}

}  // namespace

int CompareWords(uint64_t a, uint64_t b) {
  const int64_t ka = OrderKey(a);
  const int64_t kb = OrderKey(b);
  return (ka > kb) - (ka < kb);
}

}  // namespace kelvo::sixbyte
