#pragma once
// Division of unpacked values, inline for Sqrt's Newton loop (its costly step).

#include "cipher/six_byte/sixbyte_round_pack.h"

namespace kelvo::sixbyte {

constexpr int kQuotientBits = 42;

// floor(a * 2^41 / b) for significands a and b (bit 39 set): the 42 bits a restoring division
// develops, the first of them the integer bit. The quotient fits in 64 bits, so this is one
// 128-by-64 hardware division; GCC only reaches it through a library call, so x86-64 issues
// the instruction itself.
inline uint64_t QuotientBits(uint64_t a, uint64_t b) {
  constexpr int kShift = kQuotientBits - 1;
#if defined(__GNUC__) && defined(__x86_64__)
  uint64_t quotient, remainder;
  // rdx:rax = a << 41; no overflow since the quotient is below 2^42.
  asm("divq %4"
      : "=a"(quotient), "=d"(remainder)
      : "a"(a << kShift), "d"(a >> (64 - kShift)), "rm"(b));
  return quotient;
#else
  __extension__ using Uint128 = unsigned __int128;
  return static_cast<uint64_t>((Uint128{a} << kShift) / b);
#endif
}

inline Unpacked DivUnpacked(Unpacked a, Unpacked b) {
  if (b.exponent == 0) [[unlikely]] {
    SixByteFaults().divide_by_zero = true;
    return {};
  }
  if (a.exponent == 0) return {};
  // The 42 quotient bits fill the field from bit 47 down when the integer bit is set.
  const uint64_t field = QuotientBits(a.significand, b.significand) << (kFieldBits - kQuotientBits);
  const int normalise = NormaliseShift(field);
  return RoundPack(a.negative != b.negative, a.exponent - b.exponent + kBias - normalise,
                   field << normalise);
}

}  // namespace kelvo::sixbyte
