#pragma once
// Arithmetic events are flags the caller reads, never a crash: the key schedule turns them into
// a refused password.

namespace kelvo {

struct ArithmeticFaults {
  bool invalid = false;  // logarithm or square root of a bad argument, Trunc out of range
  bool divide_by_zero = false;
  bool overflow = false;

  bool Any() const { return invalid || divide_by_zero || overflow; }
};

}  // namespace kelvo
