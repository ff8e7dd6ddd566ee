#include <bit>
#include <cstdlib>

#include "cipher/six_byte/sixbyte_add.h"

namespace kelvo::sixbyte {

namespace {

constexpr int kAllInteger = kBias + kSignificandBits - 1;  // 168: |a| >= 2^39, no fraction bits
constexpr int kBelowOne = kBias - 1;                       // 128: |a| < 1
constexpr int kTruncLimit = kBias + 30;                    // 159: |a| < 2^31

// The significand bits worth less than 1 cleared (toward zero).
Unpacked IntPart(Unpacked a) {
  if (a.exponent >= kAllInteger) return a;
  if (a.exponent <= kBelowOne) return {};
  a.significand &= ~((uint64_t{1} << (kAllInteger - a.exponent)) - 1);
  return a;
}

}  // namespace

uint64_t FromIntWord(int32_t n) {
  if (n == 0) return 0;
  const auto magnitude = static_cast<uint64_t>(std::abs(int64_t{n}));
  const int lead = std::countl_zero(magnitude) - (64 - kSignificandBits);
  return Pack(
      {.significand = magnitude << lead, .exponent = kAllInteger - lead, .negative = n < 0});
}

uint64_t IntWord(uint64_t a) { return Pack(IntPart(Unpack(a))); }

// Always exact: the subtraction only removes bits.
uint64_t FracWord(uint64_t word) {
  const Unpacked a = Unpack(word);
  return Pack(AddUnpacked(a, Negated(IntPart(a))));
}

int32_t TruncWord(uint64_t word) {
  const Unpacked a = Unpack(word);
  if (a.exponent > kTruncLimit) {
    SixByteFaults().invalid = true;
    return 0;
  }
  // |a| < 0.5 gives 0 (the shift would reach 64); from 0.5 up the shift drops the fraction.
  const uint64_t magnitude =
      a.exponent < kBelowOne ? 0 : a.significand >> (kAllInteger - a.exponent);
  return static_cast<int32_t>(a.negative ? 0 - magnitude : magnitude);
}

}  // namespace kelvo::sixbyte
