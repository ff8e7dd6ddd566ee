#pragma once
// Operands and reporting for the tests of the x87 model: values written as the x87 stores
// them, TestFloat-style boundary patterns, and failures collected as rows of a hex table.

#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cipher/x87/extended.h"

namespace kelvo::testing {

using x87::Extended;

inline std::string Hex(Extended a) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", a.sign_exponent,
                static_cast<unsigned long long>(a.significand));
  return text;
}

// Exponent fields at the edges of every range the operations treat differently, with the
// significands that carry through the whole field or sit next to a rounding point.
inline std::vector<Extended> BoundaryOperands() {
  const uint16_t kExponents[] = {0x0000, 0x0001, 0x0002, 0x0040, 0x3FBE, 0x3FFD,
                                 0x3FFE, 0x3FFF, 0x4000, 0x401D, 0x401E, 0x403D,
                                 0x403E, 0x403F, 0x7FBE, 0x7FFD, 0x7FFE, 0x7FFF};
  const uint64_t kSignificands[] = {0x8000000000000000, 0x8000000000000001, 0xFFFFFFFFFFFFFFFF,
                                    0xFFFFFFFFFFFFFFFE, 0xC000000000000000, 0xA000000000000000,
                                    0x8000000080000000, 0xFFFFFFFF00000000, 0x80000000FFFFFFFF,
                                    0xC90FDAA22168C235, 0x0000000000000001, 0x7FFFFFFFFFFFFFFF,
                                    0x4000000000000000, 0x0000000100000000};
  std::vector<Extended> operands;
  for (const bool negative : {false, true}) {
    operands.push_back(Extended::Pack(negative, 0, 0));
    for (const uint16_t exponent : kExponents) {
      for (const uint64_t significand : kSignificands) {
        // Exponent field 0 takes denormal significands; elsewhere the integer bit is set,
        // apart from a few unsupported encodings.
        const bool integer_bit = (significand >> 63) != 0;
        if ((exponent == 0) == integer_bit &&
            !(exponent == 0x3FFF && significand == 0x4000000000000000))
          continue;
        operands.push_back(Extended::Pack(negative, exponent, significand));
      }
    }
    operands.push_back(Extended::Pack(negative, 0, 0x8000000000000000));  // pseudo-denormal
  }
  return operands;
}

// Random operands: mostly normal values over the whole range, exponents often close to each
// other (for cancellation), with a share of zeros, denormals, infinities and NaNs.
class OperandSource {
 public:
  explicit OperandSource(uint64_t seed) : random_(seed) {}

  Extended Next() { return Near(static_cast<uint16_t>(random_() % 0x7FFF)); }

  // A value whose exponent lies within about 70 of `exponent`.
  Extended Near(uint16_t exponent) {
    const uint64_t choice = random_();
    const bool negative = (choice & 1) != 0;
    uint64_t significand = RandomSignificand();
    switch ((choice >> 1) % 32) {
      case 0:
        return Extended::Pack(negative, 0, 0);
      case 1:
        return Extended::Pack(negative, 0, significand >> (1 + random_() % 63));
      case 2:
        return Extended::Pack(negative, 0x7FFF, 0x8000000000000000);
      case 3:  // a NaN, quiet or signaling
        return Extended::Pack(negative, 0x7FFF,
                              (significand | 0x8000000000000000) | (random_() & 1));
      default: {
        const int moved = static_cast<int>(exponent) + static_cast<int>(random_() % 141) - 70;
        const int field = moved < 1 ? 1 : moved > 0x7FFE ? 0x7FFE : moved;
        return Extended::Pack(negative, static_cast<uint16_t>(field),
                              significand | 0x8000000000000000);
      }
    }
  }

  uint64_t Bits() { return random_(); }

 private:
  // Random bits, or runs of ones and zeros, which reach carries and ties far more often.
  uint64_t RandomSignificand() {
    if (random_() % 2 == 0) return random_();
    const int start = static_cast<int>(random_() % 64), length = static_cast<int>(random_() % 64);
    const uint64_t run = length == 0 ? 0 : (~uint64_t{0} >> (64 - length)) << start;
    return run ^ (random_() % 4 == 0 ? random_() & 0xF : 0);
  }

  std::mt19937_64 random_;
};

// Failures as rows of a table, reported once, the first few in full.
class FailureTable {
 public:
  explicit FailureTable(std::string header) : header_(std::move(header)) {}

  void Add(const std::string& row) {
    if (++count_ <= kShownRows) rows_ << row << "\n";
  }
  int Count() const { return count_; }
  std::string Report() const {
    std::ostringstream out;
    out << count_ << " mismatches\n" << header_ << "\n" << rows_.str();
    return out.str();
  }

 private:
  static constexpr int kShownRows = 200;
  std::string header_;
  std::ostringstream rows_;
  int count_ = 0;
};

}  // namespace kelvo::testing
