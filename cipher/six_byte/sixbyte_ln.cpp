#include <array>

#include "cipher/six_byte/sixbyte_internals.h"

namespace kelvo::sixbyte {

namespace {

constexpr SixByteReal kMinusOne = SixByteReal::FromBytes(0x81, 0x00, 0x00, 0x00, 0x00, 0x80);
constexpr SixByteReal kInvSqrt2 = SixByteReal::FromBytes(0x80, 0xFB, 0x33, 0xF3, 0x04, 0x35);
constexpr SixByteReal kLn2 = SixByteReal::FromBytes(0x80, 0xD2, 0xF7, 0x17, 0x72, 0x31);
constexpr SixByteReal kHalfLn2 = SixByteReal::FromBytes(0x7F, 0xD2, 0xF7, 0x17, 0x72, 0x31);

// Below this exponent byte (|result| < 2^-26) the result is noise of the series: 0.
constexpr int kNoiseExponent = 103;

// Coefficients of the atanh series in u^2, 1/13 down to 1/3.
constexpr std::array<SixByteReal, 6> kSeries = {
    SixByteReal::FromBytes(0x7D, 0x8A, 0x9D, 0xD8, 0x89, 0x1D),  // 1/13
    SixByteReal::FromBytes(0x7D, 0xE9, 0xA2, 0x8B, 0x2E, 0x3A),  // 1/11
    SixByteReal::FromBytes(0x7D, 0x8E, 0xE3, 0x38, 0x8E, 0x63),  // 1/9
    SixByteReal::FromBytes(0x7E, 0x49, 0x92, 0x24, 0x49, 0x12),  // 1/7
    SixByteReal::FromBytes(0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C),  // 1/5
    SixByteReal::FromBytes(0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A),  // 1/3
};

// x with another exponent byte (1..255): a scaling by a power of two.
SixByteReal WithExponentByte(SixByteReal x, int exponent) {
  x.bytes[0] = static_cast<uint8_t>(exponent);
  return x;
}

// ln(m) - ln(2)/2 for 1 <= m < 2, as 2 atanh(u) with u = (y - 1) / (y + 1), y = m / sqrt(2).
SixByteReal LnOfScaledSignificand(SixByteReal m) {
  const SixByteReal y = SixByteMul(m, kInvSqrt2);
  const SixByteReal u = SixByteDiv(SixByteAdd(kMinusOne, y), SixByteAdd(kOne, y));
  const SixByteReal half = OddSeries(u, kSeries);
  return half.IsZero() ? half : WithExponentByte(half, half.Exponent() + 1);
}

SixByteReal Logarithm(SixByteReal x) {
  if (x.IsZero() || x.IsNegative()) {
    SixByteFaults().invalid = true;
    return SixByteReal{};
  }
  const int unbiased = x.Exponent() - kBias;
  const SixByteReal m = WithExponentByte(x, kBias);
  const SixByteReal p = SixByteAdd(LnOfScaledSignificand(m), kHalfLn2);
  const SixByteReal result = SixByteAdd(SixByteMul(SixByteFromInt(unbiased), kLn2), p);
  return result.Exponent() < kNoiseExponent ? SixByteReal{} : result;
}

}  // namespace

uint64_t LnWord(uint64_t x) { return ToWord(Logarithm(FromWord(x))); }

}  // namespace kelvo::sixbyte
