#pragma once
// The 6-byte software real of the software arithmetic environment, and its operations.
// Every operation is bit-exact: the cipher's bytes depend on each rounding rule here.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cipher/six_byte/arithmetic_faults.h"

namespace kelvo {

// Bytes as stored:
//   0      exponent e, bias 129; e == 0 means the value 0 whatever the other bytes hold
//   1..5   39-bit fraction f, little-endian, in bits 0..38 of the 40-bit field
//   5:7    sign (1 = negative)
// Value = (-1)^sign * 2^(e - 129) * (1 + f / 2^39).
struct SixByteReal {
  std::array<uint8_t, 6> bytes{};

  static constexpr SixByteReal FromBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3,
                                         uint8_t b4, uint8_t b5) {
    return SixByteReal{{b0, b1, b2, b3, b4, b5}};
  }

  constexpr uint8_t Exponent() const { return bytes[0]; }
  constexpr bool IsZero() const { return bytes[0] == 0; }
  constexpr bool IsNegative() const { return !IsZero() && (bytes[5] & 0x80) != 0; }

  // The 40-bit significand with the implied leading 1 in bit 39 (undefined for zero).
  constexpr uint64_t Significand() const {
    uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
    return (fraction & 0x7F'FFFF'FFFFull) | 0x80'0000'0000ull;
  }

  // Byte equality: the exact state comparison the cycle detection relies on.
  friend constexpr bool operator==(const SixByteReal&, const SixByteReal&) = default;
};

// Faults are raised into SixByteFaults() (thread-local) and never stop the program; a faulting
// operation returns 0.
ArithmeticFaults& SixByteFaults();

// The operations below are inline wrappers over functions on the six bytes as one word, so
// that a caller's chain of operations keeps each value in a register. Passed and returned as
// a 6-byte struct, GCC moves the value through memory byte by byte at every call, and the
// reload that follows stalls: the generator step ran at about 60% of its speed that way.
namespace sixbyte {

// The six bytes as one little-endian word: exponent in bits 0..7, fraction in bits 8..46, sign
// in bit 47, bits 48..63 zero. Copied as a 4-byte and a 2-byte piece, which GCC keeps in
// registers (a 6-byte copy it does byte by byte).
inline uint64_t ToWord(SixByteReal a) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t low;
    uint16_t high;
    std::memcpy(&low, a.bytes.data(), sizeof low);
    std::memcpy(&high, a.bytes.data() + sizeof low, sizeof high);
    return low | uint64_t{high} << 32;
  } else {
    uint64_t word = 0;
    for (size_t i = a.bytes.size(); i-- > 0;) word = word << 8 | a.bytes[i];
    return word;
  }
}

// word must fit in 48 bits.
inline SixByteReal FromWord(uint64_t word) {
  SixByteReal a;
  if constexpr (std::endian::native == std::endian::little) {
    const auto low = static_cast<uint32_t>(word);
    const auto high = static_cast<uint16_t>(word >> 32);
    std::memcpy(a.bytes.data(), &low, sizeof low);
    std::memcpy(a.bytes.data() + sizeof low, &high, sizeof high);
  } else {
    for (auto& byte : a.bytes) byte = static_cast<uint8_t>(word), word >>= 8;
  }
  return a;
}

constexpr uint64_t kWordSign = uint64_t{1} << 47;

// Every produced zero is the word 0, so that byte equality is value equality.
constexpr uint64_t NegWord(uint64_t a) { return (a & 0xFF) == 0 ? 0 : a ^ kWordSign; }
constexpr uint64_t AbsWord(uint64_t a) { return (a & 0xFF) == 0 ? 0 : a & ~kWordSign; }

uint64_t AddWords(uint64_t a, uint64_t b);
uint64_t MulWords(uint64_t a, uint64_t b);
uint64_t DivWords(uint64_t a, uint64_t b);
int CompareWords(uint64_t a, uint64_t b);
uint64_t FromIntWord(int32_t n);
uint64_t IntWord(uint64_t a);
uint64_t FracWord(uint64_t a);
int32_t TruncWord(uint64_t a);
uint64_t SqrtWord(uint64_t a);
uint64_t SinWord(uint64_t x);
uint64_t CosWord(uint64_t x);
uint64_t LnWord(uint64_t x);

}  // namespace sixbyte

inline SixByteReal SixByteAdd(SixByteReal a, SixByteReal b) {
  return sixbyte::FromWord(sixbyte::AddWords(sixbyte::ToWord(a), sixbyte::ToWord(b)));
}
inline SixByteReal SixByteSub(SixByteReal a, SixByteReal b) {
  return sixbyte::FromWord(
      sixbyte::AddWords(sixbyte::ToWord(a), sixbyte::NegWord(sixbyte::ToWord(b))));
}
inline SixByteReal SixByteMul(SixByteReal a, SixByteReal b) {
  return sixbyte::FromWord(sixbyte::MulWords(sixbyte::ToWord(a), sixbyte::ToWord(b)));
}
inline SixByteReal SixByteDiv(SixByteReal a, SixByteReal b) {
  return sixbyte::FromWord(sixbyte::DivWords(sixbyte::ToWord(a), sixbyte::ToWord(b)));
}
inline SixByteReal SixByteNeg(SixByteReal a) {
  return sixbyte::FromWord(sixbyte::NegWord(sixbyte::ToWord(a)));
}
inline SixByteReal SixByteAbs(SixByteReal a) {
  return sixbyte::FromWord(sixbyte::AbsWord(sixbyte::ToWord(a)));
}
// -1, 0 or 1: by sign, then exponent, then significand; 0 equals only 0.
inline int SixByteCompare(SixByteReal a, SixByteReal b) {
  return sixbyte::CompareWords(sixbyte::ToWord(a), sixbyte::ToWord(b));
}
inline SixByteReal SixByteFromInt(int32_t n) { return sixbyte::FromWord(sixbyte::FromIntWord(n)); }
inline SixByteReal SixByteInt(SixByteReal a) {
  return sixbyte::FromWord(sixbyte::IntWord(sixbyte::ToWord(a)));
}
inline SixByteReal SixByteFrac(SixByteReal a) {
  return sixbyte::FromWord(sixbyte::FracWord(sixbyte::ToWord(a)));
}
inline int32_t SixByteTrunc(SixByteReal a) { return sixbyte::TruncWord(sixbyte::ToWord(a)); }
inline SixByteReal SixByteSqrt(SixByteReal a) {
  return sixbyte::FromWord(sixbyte::SqrtWord(sixbyte::ToWord(a)));
}
inline SixByteReal SixByteSin(SixByteReal x) {
  return sixbyte::FromWord(sixbyte::SinWord(sixbyte::ToWord(x)));
}
inline SixByteReal SixByteCos(SixByteReal x) {
  return sixbyte::FromWord(sixbyte::CosWord(sixbyte::ToWord(x)));
}
inline SixByteReal SixByteLn(SixByteReal x) {
  return sixbyte::FromWord(sixbyte::LnWord(sixbyte::ToWord(x)));
}

}  // namespace kelvo
