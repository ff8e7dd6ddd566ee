#include "cipher/six_byte/six_byte_real.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace kelvo {
namespace {

// "7F AB AA AA AA 2A" -> bytes 0..5.
SixByteReal R(const char* hex) {
  unsigned b[6];
  EXPECT_EQ(std::sscanf(hex, "%x %x %x %x %x %x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]), 6)
      << hex;
  return SixByteReal::FromBytes(b[0], b[1], b[2], b[3], b[4], b[5]);
}

std::string Hex(SixByteReal a) {
  char text[18];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", a.bytes[0], a.bytes[1],
                a.bytes[2], a.bytes[3], a.bytes[4], a.bytes[5]);
  return text;
}

long double ToLongDouble(SixByteReal a) {
  if (a.IsZero()) return 0;
  const long double magnitude =
      std::ldexp(static_cast<long double>(a.Significand()), a.Exponent() - 129 - 39);
  return a.IsNegative() ? -magnitude : magnitude;
}

SixByteReal I(int32_t n) { return SixByteFromInt(n); }

class SixByteRealTest : public ::testing::Test {
 protected:
  void SetUp() override { SixByteFaults() = {}; }
  void ExpectNoFault() {
    EXPECT_FALSE(SixByteFaults().Any())
        << "invalid " << SixByteFaults().invalid << " divide " << SixByteFaults().divide_by_zero
        << " overflow " << SixByteFaults().overflow;
  }
};

// ---------------------------------------------------------------------------------------------
// Known results of the cipher's operations.

struct KnownValue {
  const char* what;
  std::function<SixByteReal()> compute;
  const char* expected;
};

TEST_F(SixByteRealTest, KnownResults) {
  const KnownValue cases[] = {
      {"1/3", [] { return SixByteDiv(I(1), I(3)); }, "7F AB AA AA AA 2A"},
      {"Sqrt(2)", [] { return SixByteSqrt(I(2)); }, "81 FA 33 F3 04 35"},
      {"Sqrt(3)", [] { return SixByteSqrt(I(3)); }, "81 C3 42 D7 B3 5D"},
      {"Sqrt(4), first estimate 1", [] { return SixByteSqrt(I(4)); }, "82 00 00 00 00 00"},
      // One Newton step more (a stop threshold of e0 - 21) would give 84 5E ...
      {"Sqrt(139)", [] { return SixByteSqrt(I(139)); }, "84 5F B7 20 A3 3C"},
      // An even exponent, where the first estimate's floor((E + 1) / 2) matters.
      {"Sqrt(89 45 6F 38 63 65)", [] { return SixByteSqrt(R("89 45 6F 38 63 65")); },
       "85 24 3D 30 5A 2B"},
      {"Ln(2)", [] { return SixByteLn(I(2)); }, "80 D5 F7 17 72 31"},
      {"Ln(10)", [] { return SixByteLn(I(10)); }, "82 AC DD 8D 5D 13"},
      {"Ln(1), below 2^-26", [] { return SixByteLn(I(1)); }, "00 00 00 00 00 00"},
      {"Ln(1 + 2^-26)", [] { return SixByteLn(R("81 00 20 00 00 00")); }, "67 00 00 00 04 00"},
      {"Ln(1 + 2^-27)", [] { return SixByteLn(R("81 00 10 00 00 00")); }, "00 00 00 00 00 00"},
      // Exponent byte 102 before the cut.
      {"Ln(81 95 13 00 00 00)", [] { return SixByteLn(R("81 95 13 00 00 00")); },
       "00 00 00 00 00 00"},
      // Sensitive to the last bit of the 1/3 coefficient.
      {"Ln(A9 57 9F 5C 4A 68)", [] { return SixByteLn(R("A9 57 9F 5C 4A 68")); },
       "85 EB C8 23 93 62"},
      {"Sin(1)", [] { return SixByteSin(I(1)); }, "80 48 78 A4 6A 57"},
      {"Cos(1)", [] { return SixByteCos(I(1)); }, "80 A8 7D 40 51 0A"},
      {"Sin(970)", [] { return SixByteSin(I(970)); }, "80 7D 7F E9 E5 2E"},
      {"Cos(1940)", [] { return SixByteCos(I(1940)); }, "7D E2 B1 81 2A 08"},
      {"Sin(-28936)", [] { return SixByteSin(I(-28936)); }, "80 08 3F F6 82 EF"},
      {"Cos(10964)", [] { return SixByteCos(I(10964)); }, "80 B0 F9 F3 CB 7C"},
      {"Sin(0)", [] { return SixByteSin(I(0)); }, "00 00 00 00 00 00"},
      // Sin(pi/2) through the polynomial: not exactly 1, and these bytes are the definition.
      {"Cos(0)", [] { return SixByteCos(I(0)); }, "80 FA FF FF FF 7F"},
      {"Frac(-2.75)", [] { return SixByteFrac(SixByteDiv(I(-11), I(4))); }, "80 00 00 00 00 C0"},
      {"Int(-2.75)", [] { return SixByteInt(SixByteDiv(I(-11), I(4))); }, "82 00 00 00 00 80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(c.compute()), c.expected) << c.what;
  }
  ExpectNoFault();
}

TEST_F(SixByteRealTest, CipherConstantsConvertExactly) {
  const struct {
    int32_t n;
    const char* bytes;
  } cases[] = {
      {2, "82 00 00 00 00 00"},
      {3, "82 00 00 00 00 40"},
      {10, "84 00 00 00 00 20"},
      {100, "87 00 00 00 00 48"},
      {256, "89 00 00 00 00 00"},
      {1000, "8A 00 00 00 00 7A"},
      {10000, "8E 00 00 00 40 1C"},
      {-1, "81 00 00 00 00 80"},
      {0, "00 00 00 00 00 00"},
      {2147483647, "9F 00 FE FF FF 7F"},
      {-2147483647 - 1, "A0 00 00 00 00 80"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(I(c.n)), c.bytes) << c.n;
}

// The two generators from 0.5, as the cipher steps them.
TEST_F(SixByteRealTest, GeneratorStepsFromOneHalf) {
  const SixByteReal k10000 = I(10000), k1000 = I(1000), k256 = I(256);
  const SixByteReal half = SixByteDiv(I(1), I(2));

  const struct {
    const char* value;
    int offset;
  } offsets[] = {{"7D 00 00 F2 E0 0A", 17}, {"7D 00 00 BF 8F 11", 18}, {"80 00 80 97 18 7D", 253}};
  SixByteReal v = half;
  for (const auto& step : offsets) {
    v = SixByteFrac(SixByteMul(SixByteSqrt(v), k10000));
    EXPECT_EQ(Hex(v), step.value);
    EXPECT_EQ(SixByteTrunc(SixByteMul(v, k256)), step.offset) << step.value;
  }

  const char* shuffles[] = {"7D 00 40 18 B0 5A", "80 00 10 CB 1E 46", "80 00 B4 39 55 38"};
  v = half;
  for (const char* expected : shuffles) {
    v = SixByteFrac(SixByteMul(SixByteSqrt(v), k1000));
    EXPECT_EQ(Hex(v), expected);
  }
  ExpectNoFault();
}

// ---------------------------------------------------------------------------------------------
// Addition boundaries, as (a, b, a + b) rows.

struct BinaryCase {
  const char* a;
  const char* b;
  const char* expected;
};

void ExpectTable(const char* op, SixByteReal (*f)(SixByteReal, SixByteReal),
                 std::initializer_list<BinaryCase> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(f(R(c.a), R(c.b))), c.expected) << c.a << " " << op << " " << c.b;
  }
}

TEST_F(SixByteRealTest, AdditionBoundaries) {
  ExpectTable(
      "+", SixByteAdd,
      {
          // 1 + 2^-40: exponent difference 40 leaves 1 unchanged although the aligned operand
          // would fill the guard bit.
          {"81 00 00 00 00 00", "59 00 00 00 00 00", "81 00 00 00 00 00"},
          {"81 FF FF FF FF 7F", "59 00 00 00 00 00", "81 FF FF FF FF 7F"},
          // Difference 39: 2^-39 is the last significand bit; with 1.5 * 2^-39 the guard bit
          // rounds up as well.
          {"81 00 00 00 00 00", "5A 00 00 00 00 00", "81 01 00 00 00 00"},
          {"81 00 00 00 00 00", "5A 00 00 00 00 40", "81 02 00 00 00 00"},
          // Carry through the whole significand: (2 - 2^-39) + 2^-39 = 2, and by rounding:
          // (2 - 2^-38) + 1.5 * 2^-39.
          {"81 FF FF FF FF 7F", "5A 00 00 00 00 00", "82 00 00 00 00 00"},
          {"81 FE FF FF FF 7F", "5A 00 00 00 00 40", "82 00 00 00 00 00"},
          // Equal exponents: the carry shifts the last bit into the guard byte, which rounds up.
          {"81 01 00 00 00 00", "81 00 00 00 00 00", "82 01 00 00 00 00"},
          {"81 03 00 00 00 00", "81 00 00 00 00 00", "82 02 00 00 00 00"},
          // Cancellation: an exact zero is the canonical zero.
          {"81 00 00 00 00 00", "81 00 00 00 00 80", "00 00 00 00 00 00"},
          {"85 12 34 56 78 9A", "85 12 34 56 78 1A", "00 00 00 00 00 00"},
          // Borrow at equal exponents: the result takes the larger magnitude's sign.
          {"81 00 00 00 00 00", "81 00 00 00 00 C0", "80 00 00 00 00 80"},
          // Normalising far left after cancellation: (1 + 2^-39) - 1 = 2^-39.
          {"81 01 00 00 00 00", "81 00 00 00 00 80", "5A 00 00 00 00 00"},
          // Difference 39 with a borrow and one normalising shift.
          {"82 00 00 00 00 00", "5B FF FF FF FF FF", "81 FC FF FF FF 7F"},
          // Zero operands give the other operand, byte for byte; any exponent-0 bytes are zero.
          {"00 00 00 00 00 00", "83 21 A2 DA 0F C9", "83 21 A2 DA 0F C9"},
          {"83 21 A2 DA 0F C9", "00 FF FF FF FF FF", "83 21 A2 DA 0F C9"},
          {"00 12 34 56 78 9A", "00 FF FF FF FF FF", "00 00 00 00 00 00"},
          // Differences below the smallest exponent are 0, without a fault.
          {"01 01 00 00 00 00", "01 00 00 00 00 80", "00 00 00 00 00 00"},
          {"02 00 00 00 00 00", "01 FF FF FF FF FF", "00 00 00 00 00 00"},
          // The largest value plus 2^-40 of itself, difference 40: unchanged, no overflow.
          {"FF FF FF FF FF 7F", "D7 00 00 00 00 00", "FF FF FF FF FF 7F"},
      });
  ExpectNoFault();
  EXPECT_EQ(Hex(SixByteSub(R("83 00 00 00 00 00"), R("81 00 00 00 00 00"))), "82 00 00 00 00 40");
  EXPECT_EQ(Hex(SixByteSub(R("81 00 00 00 00 00"), R("81 00 00 00 00 00"))), "00 00 00 00 00 00");
}

TEST_F(SixByteRealTest, MultiplicationShortOperandPath) {
  ExpectTable(
      "*", SixByteMul,
      {
          // 10000 has W = 0x9C40; the low byte of 1/3 enters as (W div 256) * B, not W * B / 256:
          // the exact product would round to 8C 56 55 55 55 50.
          {"7F AB AA AA AA 2A", "8E 00 00 00 40 1C", "8C 55 55 55 55 50"},
          // The same operands the other way round take the same path (first operand tested).
          {"8E 00 00 00 40 1C", "7F AB AA AA AA 2A", "8C 55 55 55 55 50"},
          // Both operands short: 3 * 10, and (1/3) * 3 exactly 1.
          {"82 00 00 00 00 40", "84 00 00 00 00 20", "85 00 00 00 00 70"},
          {"7F AB AA AA AA 2A", "82 00 00 00 00 40", "81 00 00 00 00 00"},
          // Long path: (2 - 2^-39)^2, cut to 48 bits before the normalising shift and rounding.
          {"81 FF FF FF FF 7F", "81 FF FF FF FF 7F", "82 FE FF FF FF 7F"},
          // Signs combine; zero gives zero.
          {"81 00 00 00 00 80", "82 00 00 00 00 C0", "82 00 00 00 00 40"},
          {"00 55 55 55 55 55", "82 00 00 00 00 40", "00 00 00 00 00 00"},
          // Exponent edges: below the smallest exponent is 0 without a fault; 255 is reachable.
          {"01 00 00 00 00 00", "80 00 00 00 00 00", "00 00 00 00 00 00"},
          {"40 00 00 00 00 00", "40 00 00 00 00 00", "00 00 00 00 00 00"},
          {"FF FF FF FF FF 7F", "80 00 00 00 00 00", "FE FF FF FF FF 7F"},
          {"C0 00 00 00 00 00", "C0 00 00 00 00 00", "FF 00 00 00 00 00"},
      });
  ExpectNoFault();
}

TEST_F(SixByteRealTest, DivisionBoundaries) {
  ExpectTable(
      "/", SixByteDiv,
      {
          {"81 00 00 00 00 00", "82 00 00 00 00 40", "7F AB AA AA AA 2A"},  // 1 / 3
          {"82 00 00 00 00 40", "82 00 00 00 00 40", "81 00 00 00 00 00"},  // equal significands
          {"00 12 34 56 78 9A", "82 00 00 00 00 40", "00 00 00 00 00 00"},  // 0 / 3
          {"10 00 00 00 00 00", "F0 00 00 00 00 00", "00 00 00 00 00 00"},  // underflow
          {"81 00 00 00 00 80", "82 00 00 00 00 40", "7F AB AA AA AA AA"},  // sign
      });
  ExpectNoFault();
}

// ---------------------------------------------------------------------------------------------
// An independent model of addition, multiplication and division: exact integer arithmetic on
// the whole values (128-bit), the described truncations applied to the exact numbers, then
// rounding by testing the first bit below the 40 kept bits. Division is developed literally
// bit by bit. The model knows nothing of the 48-bit field the routines work in.

__extension__ using Uint128 = unsigned __int128;

struct ModelValue {
  bool negative = false;
  int exponent = 0;  // 0: zero
  uint64_t significand = 0;
};

ModelValue Decompose(SixByteReal a) {
  return {a.IsNegative(), a.Exponent(), a.IsZero() ? 0 : a.Significand()};
}

// The expected value, and whether the overflow fault must be raised.
struct ModelResult {
  SixByteReal value;
  bool overflow = false;
};

// magnitude * 2^scale, rounded to 40 bits: half up on the first dropped bit.
ModelResult RoundModel(bool negative, Uint128 magnitude, int scale) {
  if (magnitude == 0) return {};
  int top = 127;
  while (!((magnitude >> top) & 1)) --top;
  uint64_t significand;
  if (top >= 39) {
    significand = static_cast<uint64_t>(magnitude >> (top - 39));
    if (top >= 40 && ((magnitude >> (top - 40)) & 1)) ++significand;
  } else {
    significand = static_cast<uint64_t>(magnitude << (39 - top));
  }
  if (significand >> 40) {
    significand >>= 1;
    ++top;
  }
  const int exponent = top + scale + 129;  // value = 1.f * 2^(top + scale)
  if (exponent > 255) return {SixByteReal{}, true};
  if (exponent < 1) return {};
  SixByteReal r;
  r.bytes[0] = static_cast<uint8_t>(exponent);
  const uint64_t fraction = significand & ((uint64_t{1} << 39) - 1);
  for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
  if (negative) r.bytes[5] |= 0x80;
  return {r};
}

ModelResult ModelAdd(SixByteReal x, SixByteReal y) {
  ModelValue a = Decompose(x), b = Decompose(y);
  if (a.exponent == 0) return {b.exponent == 0 ? SixByteReal{} : y};
  if (b.exponent == 0) return {x};
  if (a.exponent < b.exponent) std::swap(a, b);
  const int difference = a.exponent - b.exponent;
  if (difference >= 40) return {x.Exponent() >= y.Exponent() ? x : y};
  // Units of 2^(a.exponent - 129 - 39 - 8): a's significand over a zero guard byte; b exact,
  // then cut to whole units (the bits below the guard byte are lost).
  const Uint128 kept = Uint128{a.significand} << 8;
  const Uint128 aligned = (Uint128{b.significand} << 8) >> difference;
  const int scale = a.exponent - 129 - 39 - 8;
  if (a.negative == b.negative) return RoundModel(a.negative, kept + aligned, scale);
  if (kept == aligned) return {};
  return kept > aligned ? RoundModel(a.negative, kept - aligned, scale)
                        : RoundModel(b.negative, aligned - kept, scale);
}

ModelResult ModelMul(SixByteReal x, SixByteReal y) {
  const ModelValue a = Decompose(x), b = Decompose(y);
  if (a.exponent == 0 || b.exponent == 0) return {};
  const uint64_t low24 = (1u << 24) - 1;
  Uint128 field;  // the product in units of 2^(ea + eb - 258 - 78 + 32)
  if ((a.significand & low24) == 0 || (b.significand & low24) == 0) {
    const bool first = (a.significand & low24) == 0;
    const uint64_t w = (first ? a.significand : b.significand) >> 24;
    const uint64_t other = first ? b.significand : a.significand;
    // Exact would be other * w / 256; the low byte contributes (w div 256) * byte instead.
    field = Uint128{other >> 8} * w + Uint128{w >> 8} * (other & 0xFF);
  } else {
    field = (Uint128{a.significand} * b.significand) >> 32;
  }
  return RoundModel(a.negative != b.negative, field, a.exponent + b.exponent - 258 - 78 + 32);
}

ModelResult ModelDiv(SixByteReal x, SixByteReal y) {
  const ModelValue a = Decompose(x), b = Decompose(y);
  if (a.exponent == 0) return {};
  // Restoring division, one quotient bit per turn: the integer bit, then 41 fraction bits.
  uint64_t remainder = a.significand, quotient = 0;
  for (int bit = 0; bit < 42; ++bit) {
    quotient <<= 1;
    if (remainder >= b.significand) {
      remainder -= b.significand;
      quotient |= 1;
    }
    remainder <<= 1;
  }
  return RoundModel(a.negative != b.negative, quotient, a.exponent - b.exponent - 41);
}

// Random operands with boundary-heavy significands and the given exponent spread.
class OperandSource {
 public:
  explicit OperandSource(uint64_t seed) : random_(seed) {}

  SixByteReal Next(int exponent_low, int exponent_high) {
    const uint64_t fraction = Fraction();
    const int exponent =
        exponent_low + static_cast<int>(random_() % (exponent_high - exponent_low + 1));
    SixByteReal r;
    r.bytes[0] = static_cast<uint8_t>(exponent);
    for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<uint8_t>(fraction >> (8 * i));
    if (random_() & 1) r.bytes[5] |= 0x80;
    return r;
  }
  uint64_t Raw() { return random_(); }

 private:
  uint64_t Fraction() {
    constexpr uint64_t kAllOnes = (uint64_t{1} << 39) - 1;
    switch (random_() % 6) {
      case 0:  // powers of two
        return 0;
      case 1:  // carries through the whole significand
        return kAllOnes;
      case 2:  // low 24 significand bits zero: the short multiplication path
        return random_() & kAllOnes & ~uint64_t{0xFF'FFFF};
      case 3:
        return kAllOnes - (random_() & 0xFF);
      default:
        return random_() & kAllOnes;
    }
  }

  std::mt19937_64 random_;
};

void ExpectMatchesModel(const char* op, SixByteReal a, SixByteReal b, SixByteReal got,
                        ModelResult expected) {
  const bool overflow = SixByteFaults().overflow;
  SixByteFaults() = {};
  ASSERT_EQ(Hex(got), Hex(expected.value)) << Hex(a) << " " << op << " " << Hex(b);
  ASSERT_EQ(overflow, expected.overflow) << Hex(a) << " " << op << " " << Hex(b);
}

TEST_F(SixByteRealTest, AdditionMatchesModel) {
  OperandSource source(1);
  for (int i = 0; i < 200000; ++i) {
    const SixByteReal a = source.Next(1, 255);
    // Mostly close exponents, where alignment, carries and cancellation happen.
    const int near =
        std::clamp<int>(a.Exponent() - 44 + static_cast<int>(source.Raw() % 89), 0, 255);
    SixByteReal b = source.Next(near, near);
    if (source.Raw() % 8 == 0) {  // same magnitude, maybe other sign: exact cancellation
      b = a;
      b.bytes[5] ^= static_cast<uint8_t>(source.Raw() & 0x80);
    }
    ExpectMatchesModel("+", a, b, SixByteAdd(a, b), ModelAdd(a, b));
    ExpectMatchesModel("+", b, a, SixByteAdd(b, a), ModelAdd(b, a));
  }
}

TEST_F(SixByteRealTest, MultiplicationMatchesModel) {
  OperandSource source(2);
  for (int i = 0; i < 200000; ++i) {
    // Exponent sums around the representable range, so overflow and underflow occur too.
    const SixByteReal a = source.Next(1, 255);
    const SixByteReal b = source.Next(1, 255);
    ExpectMatchesModel("*", a, b, SixByteMul(a, b), ModelMul(a, b));
  }
}

TEST_F(SixByteRealTest, DivisionMatchesModel) {
  OperandSource source(3);
  for (int i = 0; i < 200000; ++i) {
    const SixByteReal a = source.Next(1, 255);
    const SixByteReal b = source.Next(1, 255);
    ExpectMatchesModel("/", a, b, SixByteDiv(a, b), ModelDiv(a, b));
  }
}

// ---------------------------------------------------------------------------------------------
// Conversions, Int, Frac, Trunc and comparison.

TEST_F(SixByteRealTest, IntFracTruncBoundaries) {
  const struct {
    const char* a;
    const char* int_part;
    const char* frac_part;
    int32_t trunc;
  } cases[] = {
      {"82 00 00 00 00 B0", "82 00 00 00 00 80", "80 00 00 00 00 C0", -2},  // -2.75
      {"82 00 00 00 00 30", "82 00 00 00 00 00", "80 00 00 00 00 40", 2},   // 2.75
      {"80 00 00 00 00 00", "00 00 00 00 00 00", "80 00 00 00 00 00", 0},   // 0.5
      {"7F FF FF FF FF 7F", "00 00 00 00 00 00", "7F FF FF FF FF 7F", 0},   // just below 0.5
      {"81 FF FF FF FF FF", "81 00 00 00 00 80", "80 FE FF FF FF FF", -1},  // -(2 - 2^-39)
      {"81 00 00 00 00 00", "81 00 00 00 00 00", "00 00 00 00 00 00", 1},   // integers: Frac 0
      // 2^31 - 2^-9: the largest exponent Trunc takes.
      {"9F FF FF FF FF 7F", "9F 00 FE FF FF 7F", "80 00 00 00 80 7F", 2147483647},
      {"9F FF FF FF FF FF", "9F 00 FE FF FF FF", "80 00 00 00 80 FF", -2147483647},
      {"00 12 34 56 78 9A", "00 00 00 00 00 00", "00 00 00 00 00 00", 0},  // zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(SixByteInt(R(c.a))), c.int_part) << "Int " << c.a;
    EXPECT_EQ(Hex(SixByteFrac(R(c.a))), c.frac_part) << "Frac " << c.a;
    EXPECT_EQ(SixByteTrunc(R(c.a)), c.trunc) << "Trunc " << c.a;
  }
  // From exponent byte 168 on there are no fraction bits: Int is the identity, Frac 0.
  EXPECT_EQ(Hex(SixByteInt(R("A8 01 00 00 00 80"))), "A8 01 00 00 00 80");
  EXPECT_EQ(Hex(SixByteFrac(R("A8 01 00 00 00 80"))), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(SixByteInt(R("A7 01 00 00 00 80"))), "A7 00 00 00 00 80");
  ExpectNoFault();
}

TEST_F(SixByteRealTest, FromIntRoundTripsThroughTrunc) {
  OperandSource source(4);
  for (int i = 0; i < 10000; ++i) {
    const auto n = static_cast<int32_t>(source.Raw() >> (source.Raw() % 64));
    const SixByteReal r = I(n);
    EXPECT_EQ(SixByteTrunc(r), n);
    EXPECT_EQ(ToLongDouble(r), static_cast<long double>(n)) << n;
  }
  ExpectNoFault();
}

TEST_F(SixByteRealTest, CompareOrdersBySignExponentSignificand) {
  // Strictly ascending.
  const char* ascending[] = {
      "FF FF FF FF FF FF", "82 00 00 00 00 80", "81 FF FF FF FF FF", "81 00 00 00 00 80",
      "01 00 00 00 00 80", "00 00 00 00 00 00", "01 00 00 00 00 00", "81 00 00 00 00 00",
      "81 01 00 00 00 00", "82 00 00 00 00 00", "FF FF FF FF FF 7F",
  };
  for (size_t i = 0; i < std::size(ascending); ++i) {
    for (size_t j = 0; j < std::size(ascending); ++j) {
      const int expected = (i > j) - (i < j);
      EXPECT_EQ(SixByteCompare(R(ascending[i]), R(ascending[j])), expected)
          << ascending[i] << " vs " << ascending[j];
    }
  }
  // Every exponent-0 pattern is the zero.
  EXPECT_EQ(SixByteCompare(R("00 12 34 56 78 9A"), R("00 00 00 00 00 00")), 0);
  EXPECT_EQ(SixByteCompare(R("00 12 34 56 78 9A"), R("01 00 00 00 00 00")), -1);
}

TEST_F(SixByteRealTest, NegAndAbsKeepZeroCanonical) {
  EXPECT_EQ(Hex(SixByteNeg(R("00 00 00 00 00 00"))), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(SixByteNeg(R("00 12 34 56 78 9A"))), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(SixByteAbs(R("00 12 34 56 78 9A"))), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(SixByteNeg(R("83 21 A2 DA 0F 49"))), "83 21 A2 DA 0F C9");
  EXPECT_EQ(Hex(SixByteAbs(R("83 21 A2 DA 0F C9"))), "83 21 A2 DA 0F 49");
}

// ---------------------------------------------------------------------------------------------
// Sqrt, Sin, Cos and Ln stay close to the true functions; the byte vectors above pin their
// exact rounding.

TEST_F(SixByteRealTest, SqrtIsWithinOneUnitInTheLastPlace) {
  OperandSource source(5);
  for (int i = 0; i < 20000; ++i) {
    SixByteReal a = source.Next(1, 255);
    a.bytes[5] &= 0x7F;
    const SixByteReal root = SixByteSqrt(a);
    const long double exact = std::sqrt(ToLongDouble(a));
    const long double ulp = std::ldexp(1.0L, root.Exponent() - 129 - 39);
    EXPECT_LE(std::fabs(ToLongDouble(root) - exact), ulp)
        << "Sqrt " << Hex(a) << " = " << Hex(root);
  }
  ExpectNoFault();
}

TEST_F(SixByteRealTest, SinCosLnAreCloseToTheTrueFunctions) {
  OperandSource source(6);
  for (int i = 0; i < 20000; ++i) {
    // |x| up to about 2^15, the range the key schedule feeds in.
    const SixByteReal x = source.Next(100, 143);
    const long double lx = ToLongDouble(x);
    // Measured worst cases are about 7e-12 * (1 + |x|): the series and the 40-bit pi/2 near 0,
    // the reduction by 2pi for larger |x|.
    const long double tolerance = 2e-11L * (1 + std::fabs(lx));
    EXPECT_NEAR(ToLongDouble(SixByteSin(x)), std::sin(lx), tolerance) << "Sin " << Hex(x);
    EXPECT_NEAR(ToLongDouble(SixByteCos(x)), std::cos(lx), tolerance) << "Cos " << Hex(x);
    SixByteReal positive = source.Next(1, 255);
    positive.bytes[5] &= 0x7F;
    const long double ln = std::log(ToLongDouble(positive));
    // Results below 2^-26 become 0.
    const long double flushed = std::fabs(ln) < std::ldexp(1.0L, -25) ? std::ldexp(1.0L, -26) : 0;
    EXPECT_NEAR(ToLongDouble(SixByteLn(positive)), ln, 1e-11L * (1 + std::fabs(ln)) + flushed)
        << "Ln " << Hex(positive);
  }
  ExpectNoFault();
}

TEST_F(SixByteRealTest, SinOfTinyArgumentIsTheArgument) {
  // Below exponent byte 108 (|x| < 2^-21) the argument comes back unchanged, either sign.
  for (const char* x :
       {"6B FF FF FF FF 7F", "6B 12 34 56 78 9A", "01 00 00 00 00 00", "5A 55 55 55 55 D5"}) {
    EXPECT_EQ(Hex(SixByteSin(R(x))), x);
  }
  // From 108 on the series runs; for 2^-21 its correction is far below the last bit.
  EXPECT_EQ(Hex(SixByteSin(R("6C 00 00 00 00 00"))), "6C 00 00 00 00 00");
}

// ---------------------------------------------------------------------------------------------
// Faults: each raises its flag and gives the canonical 0; nothing else is flagged.

TEST_F(SixByteRealTest, FaultsRaiseTheirFlagAndGiveZero) {
  const struct {
    const char* what;
    std::function<SixByteReal()> compute;
    bool ArithmeticFaults::*flag;
  } cases[] = {
      {"Sqrt(-1)", [] { return SixByteSqrt(I(-1)); }, &ArithmeticFaults::invalid},
      {"Ln(0)", [] { return SixByteLn(I(0)); }, &ArithmeticFaults::invalid},
      {"Ln(-2)", [] { return SixByteLn(I(-2)); }, &ArithmeticFaults::invalid},
      {"1 / 0", [] { return SixByteDiv(I(1), I(0)); }, &ArithmeticFaults::divide_by_zero},
      {"0 / 0", [] { return SixByteDiv(I(0), I(0)); }, &ArithmeticFaults::divide_by_zero},
      {"max * 2", [] { return SixByteMul(R("FF FF FF FF FF 7F"), I(2)); },
       &ArithmeticFaults::overflow},
      {"2^63 * 2^64", [] { return SixByteMul(R("C0 00 00 00 00 00"), R("C1 00 00 00 00 00")); },
       &ArithmeticFaults::overflow},
      {"max + max", [] { return SixByteAdd(R("FF 00 00 00 00 00"), R("FF 00 00 00 00 00")); },
       &ArithmeticFaults::overflow},
      // Rounding carries past the largest exponent.
      {"max + 1.5 * 2^-40 max",
       [] { return SixByteAdd(R("FF FF FF FF FF 7F"), R("D8 00 00 00 00 40")); },
       &ArithmeticFaults::overflow},
      {"big / small", [] { return SixByteDiv(R("F0 00 00 00 00 00"), R("10 00 00 00 00 00")); },
       &ArithmeticFaults::overflow},
  };
  for (const auto& c : cases) {
    SixByteFaults() = {};
    EXPECT_EQ(Hex(c.compute()), "00 00 00 00 00 00") << c.what;
    ArithmeticFaults expected;
    expected.*c.flag = true;
    EXPECT_EQ(SixByteFaults().invalid, expected.invalid) << c.what;
    EXPECT_EQ(SixByteFaults().divide_by_zero, expected.divide_by_zero) << c.what;
    EXPECT_EQ(SixByteFaults().overflow, expected.overflow) << c.what;
  }
}

TEST_F(SixByteRealTest, TruncOutOfRangeIsInvalid) {
  for (const char* a : {"A0 00 00 00 00 00", "A0 00 00 00 00 80", "FF FF FF FF FF FF"}) {
    SixByteFaults() = {};
    EXPECT_EQ(SixByteTrunc(R(a)), 0) << a;
    EXPECT_TRUE(SixByteFaults().invalid) << a;
  }
}

TEST_F(SixByteRealTest, FaultFlagsAreThreadLocal) {
  SixByteDiv(I(1), I(0));
  bool other_thread_saw_fault = true;
  std::thread([&] { other_thread_saw_fault = SixByteFaults().Any(); }).join();
  EXPECT_FALSE(other_thread_saw_fault);
  EXPECT_TRUE(SixByteFaults().divide_by_zero);
}

}  // namespace
}  // namespace kelvo
