#pragma once
// An 80-bit double-extended value exactly as the x87 stores it, for the software model of the
// coprocessor. Plain integers only: the model runs where there is no x87 at all.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelvo::x87 {

// Bytes 0..7 the significand with its explicit integer bit (bit 63), bytes 8..9 the sign
// (bit 15) and the 15-bit exponent, bias 0x3FFF. Padding follows on most ABIs; the first ten
// bytes are the value.
struct Extended {
  uint64_t significand = 0;
  uint16_t sign_exponent = 0;

  static constexpr Extended Pack(bool negative, uint16_t exponent, uint64_t significand) {
    return {significand, static_cast<uint16_t>((negative ? 0x8000 : 0) | exponent)};
  }

  constexpr bool Sign() const { return (sign_exponent & 0x8000) != 0; }
  constexpr uint16_t Exponent() const { return sign_exponent & 0x7FFF; }

  // Bit for bit, so +0 differs from -0 and a NaN equals itself.
  friend constexpr bool operator==(const Extended& a, const Extended& b) {
    return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
  }
};

static_assert(offsetof(Extended, sign_exponent) == 8, "the ten bytes must be the x87's");

inline constexpr int kExponentBias = 0x3FFF;
inline constexpr uint16_t kMaxExponent = 0x7FFF;  // infinities and NaNs
inline constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
inline constexpr uint64_t kQuietBit = uint64_t{1} << 62;

inline constexpr Extended kPositiveZero = Extended::Pack(false, 0, 0);
inline constexpr Extended kOne = Extended::Pack(false, 0x3FFF, kIntegerBit);  // 3FFF 8000...
// The real indefinite the x87 gives for an invalid operation: FFFF C000000000000000.
inline constexpr Extended kDefaultNaN = Extended::Pack(true, kMaxExponent, kIntegerBit | kQuietBit);

#if defined(__x86_64__) || defined(__i386__)
// For tests and for mixing the model with the native unit; the same ten bytes.
inline Extended FromNative(long double value) {
  Extended a;
  std::memcpy(&a.significand, &value, 8);
  std::memcpy(&a.sign_exponent, reinterpret_cast<const char*>(&value) + 8, 2);
  return a;
}

inline long double ToNative(Extended a) {
  long double value = 0;
  std::memcpy(&value, &a.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &a.sign_exponent, 2);
  return value;
}
#endif

}  // namespace kelvo::x87
