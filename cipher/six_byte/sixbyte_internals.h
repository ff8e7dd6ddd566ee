#pragma once
// Shared pieces of the 6-byte real routines: the value taken apart into sign, exponent byte and
// significand, and the working-field layout the operations round from.
//
// The word functions of six_byte_real.h unpack their operands, work on Unpacked values and
// pack once. The hot cores (round-and-pack, add, divide) are inline so that Sqrt's Newton loop
// and Frac keep everything in registers; with a call per step Sqrt takes about 1.5 times as long.

#include <cstddef>
#include <cstdint>
#include <span>

#include "cipher/six_byte/six_byte_real.h"

namespace kelvo::sixbyte {

constexpr int kBias = 129;                                 // exponent byte of 1.0
constexpr int kMaxExponent = 255;                          // largest exponent byte
constexpr int kSignificandBits = 40;                       // including the leading 1
constexpr int kGuardBits = 8;                              // the guard byte below the significand
constexpr int kFieldBits = kSignificandBits + kGuardBits;  // working field: 48 bits
constexpr uint64_t kLeadingOne = 1ull << (kSignificandBits - 1);
constexpr uint64_t kFractionMask = kLeadingOne - 1;  // the 39 stored fraction bits

// A value taken apart. Zero is exponent 0; its significand and sign then mean nothing.
struct Unpacked {
  uint64_t significand = 0;  // 40 bits, leading 1 in bit 39
  int exponent = 0;          // the exponent byte: 1..255, or 0 for zero
  bool negative = false;
};

inline Unpacked Unpack(uint64_t word) {
  return {.significand = (word >> 8 & kFractionMask) | kLeadingOne,
          .exponent = static_cast<int>(word & 0xFF),
          .negative = (word & kWordSign) != 0};
}

// Every zero packs to the word 0. Operations end in exactly one Pack: a result built on
// several paths is then merged in registers, not in memory.
inline uint64_t Pack(Unpacked a) {
  const uint64_t word = static_cast<uint64_t>(a.exponent) | (a.significand & kFractionMask) << 8 |
                        (a.negative ? kWordSign : 0);
  return a.exponent == 0 ? 0 : word;
}

constexpr Unpacked Negated(Unpacked a) {
  a.negative = !a.negative;
  return a;
}

// 1 when a field whose top bit is bit 47 or 46 needs one left shift to normalise, else 0.
constexpr int NormaliseShift(uint64_t field) {
  return static_cast<int>((field >> (kFieldBits - 1)) ^ 1);
}

constexpr SixByteReal kOne = SixByteReal::FromBytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x00);

// x * (1 + w * (c[n-1] + w * (... + w * (c[1] + w * c[0])))) with w = x * x, evaluated in
// exactly this order (Sin and Ln share it; each product rounds). c must not be empty.
inline SixByteReal OddSeries(SixByteReal x, std::span<const SixByteReal> c) {
  const SixByteReal square = SixByteMul(x, x);
  SixByteReal sum = SixByteMul(c[0], square);
  for (size_t k = 1; k < c.size(); ++k) sum = SixByteMul(SixByteAdd(sum, c[k]), square);
  return SixByteMul(SixByteAdd(sum, kOne), x);
}

}  // namespace kelvo::sixbyte
