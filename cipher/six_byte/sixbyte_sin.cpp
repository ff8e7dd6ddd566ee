#include <array>

#include "cipher/six_byte/sixbyte_internals.h"

namespace kelvo::sixbyte {

namespace {

// 2*pi, pi and pi/2 share one significand.
constexpr SixByteReal kTwoPi = SixByteReal::FromBytes(0x83, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
constexpr SixByteReal kPi = SixByteReal::FromBytes(0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
constexpr SixByteReal kMinusPi = SixByteReal::FromBytes(0x82, 0x21, 0xA2, 0xDA, 0x0F, 0xC9);
constexpr SixByteReal kHalfPi = SixByteReal::FromBytes(0x81, 0x21, 0xA2, 0xDA, 0x0F, 0x49);
constexpr SixByteReal kMinusHalfPi = SixByteReal::FromBytes(0x81, 0x21, 0xA2, 0xDA, 0x0F, 0xC9);

// Below this exponent byte (|x| < 2^-21) sin x is x to the precision held.
constexpr int kTinyExponent = 108;

// Odd series coefficients, -1/15! up to -1/3!, highest power first.
constexpr std::array<SixByteReal, 7> kSeries = {
    SixByteReal::FromBytes(0x58, 0x9D, 0x39, 0x9F, 0x3F, 0xD7),  // -1/15!
    SixByteReal::FromBytes(0x60, 0x43, 0x9D, 0x30, 0x92, 0x30),  //  1/13!
    SixByteReal::FromBytes(0x67, 0xAA, 0x3F, 0x28, 0x32, 0xD7),  // -1/11!
    SixByteReal::FromBytes(0x6E, 0xB6, 0x2A, 0x1D, 0xEF, 0x38),  //  1/9!
    SixByteReal::FromBytes(0x74, 0x0D, 0xD0, 0x00, 0x0D, 0xD0),  // -1/7!
    SixByteReal::FromBytes(0x7A, 0x88, 0x88, 0x88, 0x88, 0x08),  //  1/5!
    SixByteReal::FromBytes(0x7E, 0xAB, 0xAA, 0xAA, 0xAA, 0xAA),  // -1/3!
};

SixByteReal Sine(SixByteReal x) {
  if (x.Exponent() < kTinyExponent) return x.IsZero() ? SixByteReal{} : x;
  if (SixByteCompare(SixByteAbs(x), kTwoPi) >= 0) {
    x = SixByteMul(SixByteFrac(SixByteDiv(x, kTwoPi)), kTwoPi);
  }
  if (x.IsNegative()) x = SixByteAdd(x, kTwoPi);
  const bool negate = SixByteCompare(x, kPi) >= 0;
  if (negate) x = SixByteAdd(x, kMinusPi);
  if (SixByteCompare(x, kHalfPi) >= 0) x = SixByteAdd(SixByteNeg(x), kPi);
  if (x.Exponent() >= kTinyExponent) x = OddSeries(x, kSeries);
  return negate ? SixByteNeg(x) : x;
}

}  // namespace

uint64_t SinWord(uint64_t x) { return ToWord(Sine(FromWord(x))); }

// Sin(pi/2 - x), with pi/2 - x formed as -(x - pi/2); NegWord leaves a zero sum at 0.
uint64_t CosWord(uint64_t x) { return SinWord(NegWord(AddWords(x, ToWord(kMinusHalfPi)))); }

}  // namespace kelvo::sixbyte
