#include "cipher/x87_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "cipher/coprocessor_startup.h"
#include "tests/cipher/cipher_test_support.h"

namespace kelvo {
namespace {

#if defined(__x86_64__) || defined(__i386__)

using A = X87Arithmetic;
using Real = long double;

constexpr uint16_t kLinuxControlWord = 0x037F;

// An extended value as written in the vectors: exponent field with sign, then significand.
struct Fields {
  uint16_t sign_exponent;
  uint64_t significand;
};

Real FromFields(Fields f) {
  Real v = 0;
  std::memcpy(&v, &f.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &f.sign_exponent, 2);
  return v;
}

std::string Hex(Real v) {
  uint64_t significand;
  uint16_t sign_exponent;
  std::memcpy(&significand, &v, 8);
  std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&v) + 8, 2);
  char text[40];
  std::snprintf(text, sizeof text, "%04X %016llX", sign_exponent,
                static_cast<unsigned long long>(significand));
  return text;
}

uint16_t ControlWord() {
  uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

void LoadControlWord(uint16_t cw) { asm volatile("fldcw %0" : : "m"(cw)); }

// Every test starts with no fault raised and leaves the control word as it found it.
class X87Test : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_control_word_ = ControlWord();
    A::ClearFaults();
  }
  void TearDown() override { LoadControlWord(saved_control_word_); }

 private:
  uint16_t saved_control_word_ = kLinuxControlWord;
};

TEST_F(X87Test, GeneratorStepsFromOneHalf) {
  // Frac(Sqrt(v) * 10000), offset Trunc(v * 256).
  const struct {
    Fields value;
    int offset;
  } kSteps[] = {
      {{0x3FFB, 0x8AE0F283F9B30000}, 17},
      {{0x3FFB, 0x91B669B48CB10000}, 18},
      {{0x3FFD, 0xBE32FABFC085A000}, 95},
  };
  Real v = 0.5L;
  int step = 0;
  for (const auto& expected : kSteps) {
    ++step;
    v = A::Frac(A::Mul(A::Sqrt(v), A::k10000));
    EXPECT_EQ(Hex(v), Hex(FromFields(expected.value))) << "step " << step;
    EXPECT_EQ(A::Trunc(A::Mul(v, A::k256)), expected.offset) << "step " << step;
  }
  EXPECT_FALSE(A::Faulted());
}

// The asm operations against the compiler's own long double operators, which run on the same
// unit under the same control word: catches swapped operands and misrouted registers.
TEST_F(X87Test, BasicOperationsMatchTheCompilersOperators) {
  const Real kOperands[] = {
      1.0L,        3.0L,  -2.5L, 0x1p-64L, 1.0L + 0x1p-63L, 10000.0L, 0.70710678118654752440L,
      0x1p-16400L, -0.0L, 1e300L};
  for (Real a : kOperands) {
    EXPECT_EQ(Hex(A::Sqr(a)), Hex(a * a)) << "Sqr " << Hex(a);
    EXPECT_EQ(Hex(A::Abs(a)), Hex(std::fabs(a))) << "Abs " << Hex(a);
    EXPECT_EQ(A::IsNegative(a), a < 0) << "IsNegative " << Hex(a);
    for (Real b : kOperands) {
      EXPECT_EQ(Hex(A::Add(a, b)), Hex(a + b)) << Hex(a) << " + " << Hex(b);
      EXPECT_EQ(Hex(A::Sub(a, b)), Hex(a - b)) << Hex(a) << " - " << Hex(b);
      EXPECT_EQ(Hex(A::Mul(a, b)), Hex(a * b)) << Hex(a) << " * " << Hex(b);
    }
  }
  EXPECT_EQ(Hex(A::Sqrt(4.0L)), Hex(2.0L));
}

TEST_F(X87Test, IntFracTruncRoundTowardZero) {
  constexpr Real k2To31 = 2147483648.0L;
  const struct {
    Real x, int_part, frac_part;
    int32_t trunc;
  } kCases[] = {
      {2.75L, 2.0L, 0.75L, 2},
      {-2.75L, -2.0L, -0.75L, -2},
      {0.5L, 0.0L, 0.5L, 0},
      {-0.5L, -0.0L, -0.5L, 0},
      {-2.0L, -2.0L, 0.0L, -2},  // an integral value leaves +0
      {k2To31 - 0.25L, k2To31 - 1, 0.75L, INT32_MAX},
      {-k2To31 - 0.5L, -k2To31, -0.5L, INT32_MIN},
      // Out of range: the integer indefinite.
      {k2To31, k2To31, 0.0L, INT32_MIN},
      {-0x1p70L, -0x1p70L, 0.0L, INT32_MIN},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Hex(A::Int(c.x)), Hex(c.int_part)) << "Int " << Hex(c.x);
    EXPECT_EQ(Hex(A::Frac(c.x)), Hex(c.frac_part)) << "Frac " << Hex(c.x);
    EXPECT_EQ(A::Trunc(c.x), c.trunc) << "Trunc " << Hex(c.x);
  }
}

// The old form of Int, Frac and Trunc: under control word 0x1F3F (round toward zero, all
// masked), restoring the caller's word. The fast forms must give the same bits and faults.
struct ControlWordForm {
  static constexpr uint16_t kTruncating = 0x1F3F;
  static Real Int(Real a) {
    Real r;
    uint16_t saved;
    asm volatile("fnstcw %1\n\tfldcw %2\n\tfrndint\n\tfldcw %1"
                 : "=t"(r), "=m"(saved)
                 : "m"(kTruncating), "0"(a));
    return r;
  }
  static Real Frac(Real a) {
    Real r;
    uint16_t saved;
    asm volatile("fnstcw %1\n\tfldcw %2\n\tfld %%st(0)\n\tfrndint\n\tfsubrp %%st, %%st(1)\n\tfldcw %1"
                 : "=t"(r), "=m"(saved)
                 : "m"(kTruncating), "0"(a));
    return r;
  }
  static int32_t Trunc(Real a) {
    int32_t r;
    uint16_t saved;
    asm volatile("fnstcw %1\n\tfldcw %2\n\tfistpl %0\n\tfldcw %1"
                 : "=m"(r), "=m"(saved)
                 : "m"(kTruncating), "t"(a)
                 : "st");
    return r;
  }
};

// Invalid, zero divide and overflow: the faults the engine reads.
uint16_t FaultFlagsAfter(void (*operation)(Real), Real a) {
  asm volatile("fnclex");
  operation(a);
  uint16_t status;
  asm volatile("fnstsw %0" : "=a"(status));
  return status & 0x000D;
}

std::vector<Real> IntegerPartEdgeCases() {
  constexpr Real kInf = std::numeric_limits<Real>::infinity();
  std::vector<Real> values = {
      0.0L, 0x1p-16445L, 0x1p-16400L, 0x1p-16382L, 0x1p-64L, 0.25L, 0.5L, 1.0L - 0x1p-64L, 1.0L,
      1.5L, 2.0L, 2.5L, 9999.999L, 10000.0L, 0x1p31L - 0.5L, 0x1p31L - 1, 0x1p31L, 0x1p31L + 0.5L,
      0x1p32L, 0x1p62L + 0.5L, 0x1p63L - 1, 0x1p63L - 0.5L, 0x1p63L, 0x1p63L + 2, 0x1p64L, 0x1p80L,
      std::numeric_limits<Real>::max(), kInf, std::numeric_limits<Real>::quiet_NaN(),
      std::numeric_limits<Real>::signaling_NaN(),
      FromFields({0xFFFF, 0xC000000000000000}),  // the real indefinite
      FromFields({0x3FFF, 0x0000000000000001}),  // an unnormal: no integer bit
      FromFields({0x0000, 0x8000000000000001}),  // a pseudo-denormal
  };
  const size_t edges = values.size();
  for (size_t i = 0; i < edges; ++i) values.push_back(-values[i]);
  return values;
}

// Random bit patterns, most of them with exponents where the integer part is interesting.
std::vector<Real> IntegerPartRandomCases(size_t count) {
  std::vector<Real> values;
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (size_t i = 0; i < count; ++i) {
    const uint64_t bits = next();
    const uint16_t sign = (bits & 1) ? 0x8000 : 0;
    const uint16_t exponent = (bits & 6) == 0 ? static_cast<uint16_t>(bits >> 48 & 0x7FFF)
                                              : static_cast<uint16_t>(0x3FF0 + (bits >> 56) % 0x60);
    uint64_t significand = next() | 0x8000000000000000ull;
    if ((bits & 0x38) == 0) significand &= ~uint64_t{0} << (bits >> 8 & 63);  // near an integer
    values.push_back(FromFields({static_cast<uint16_t>(sign | exponent), significand}));
  }
  return values;
}

TEST_F(X87Test, IntFracTruncMatchTheControlWordForm) {
  std::vector<Real> values = IntegerPartEdgeCases();
  const std::vector<Real> random = IntegerPartRandomCases(1'000'000);
  values.insert(values.end(), random.begin(), random.end());
  for (const Real a : values) {
    ASSERT_EQ(Hex(A::Int(a)), Hex(ControlWordForm::Int(a))) << "Int " << Hex(a);
    ASSERT_EQ(Hex(A::Frac(a)), Hex(ControlWordForm::Frac(a))) << "Frac " << Hex(a);
    ASSERT_EQ(A::Trunc(a), ControlWordForm::Trunc(a)) << "Trunc " << Hex(a);
    ASSERT_EQ(FaultFlagsAfter([](Real x) { A::Int(x); }, a),
              FaultFlagsAfter([](Real x) { ControlWordForm::Int(x); }, a))
        << "Int faults " << Hex(a);
    ASSERT_EQ(FaultFlagsAfter([](Real x) { A::Frac(x); }, a),
              FaultFlagsAfter([](Real x) { ControlWordForm::Frac(x); }, a))
        << "Frac faults " << Hex(a);
    ASSERT_EQ(FaultFlagsAfter([](Real x) { A::Trunc(x); }, a),
              FaultFlagsAfter([](Real x) { ControlWordForm::Trunc(x); }, a))
        << "Trunc faults " << Hex(a);
  }
  EXPECT_EQ(ControlWord(), kLinuxControlWord);
}

TEST_F(X87Test, SinAndCosOfZero) {
  EXPECT_EQ(Hex(A::Sin(0.0L)), Hex(0.0L));
  EXPECT_EQ(Hex(A::Sin(-0.0L)), Hex(-0.0L));
  EXPECT_EQ(Hex(A::Cos(0.0L)), Hex(1.0L));
  EXPECT_EQ(Hex(A::Cos(-0.0L)), Hex(1.0L));
  EXPECT_FALSE(A::Faulted());
}

TEST_F(X87Test, FaultsAreFlagsUntilCleared) {
  constexpr Real kInf = std::numeric_limits<Real>::infinity();
  constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
  const testing::FaultCase kCases[] = {
      {"Ln(0)", [] { A::Ln(0.0L); }, true},
      {"Ln(-0)", [] { A::Ln(-0.0L); }, true},
      {"Ln(-1)", [] { A::Ln(-1.0L); }, true},
      {"Ln(-denormal)", [] { A::Ln(-0x1p-16400L); }, true},
      {"Ln(inf)", [] { A::Ln(kInf); }, true},
      {"Ln(NaN)", [] { A::Ln(kNaN); }, true},
      {"Sin(inf)", [] { A::Sin(kInf); }, true},
      {"Cos(-inf)", [] { A::Cos(-kInf); }, true},
      {"Sin(NaN)", [] { A::Sin(kNaN); }, true},
      {"Sin(2^80), one fprem step is not enough", [] { A::Sin(0x1p80L); }, true},
      {"Sqrt(-1)", [] { A::Sqrt(-1.0L); }, true},
      {"Trunc(2^31)", [] { A::Trunc(2147483648.0L); }, true},
      {"Mul overflow", [] { A::Mul(0x1p16000L, 0x1p16000L); }, true},
      {"IsNegative(NaN)", [] { A::IsNegative(kNaN); }, true},
      // Underflow, inexact and denormal operands never count.
      {"Mul underflow", [] { A::Mul(0x1p-16000L, 0x1p-16000L); }, false},
      {"Sqrt(2)", [] { A::Sqrt(2.0L); }, false},
      {"Trunc(-2^31)", [] { A::Trunc(-2147483648.0L); }, false},
      {"Ln(denormal)", [] { A::Ln(0x1p-16400L); }, false},
      {"Sin(denormal)", [] { A::Sin(0x1p-16400L); }, false},
      {"Cos(32767)", [] { A::Cos(32767.0L); }, false},
  };
  testing::ExpectFaults<A>(kCases);
}

// The independent model: 113-bit arithmetic, no libm (glibc's logl is the x87's own fyl2x).
__extension__ typedef __float128 Wide;

// pi/4 as the reduction uses it: 3FFE C90FDAA22168C235.
constexpr Real kPiOver4 = 0xC90FDAA22168C235p-64L;
const Wide kLn2 = Wide{0xB17217F7D1CF79ABp-64L} + Wide{0x193C7673007E6p-113L};

Wide TaylorSin(Wide s) {
  Wide term = s, sum = s;
  for (int n = 2; n < 32; n += 2) {
    term = -term * s * s / (n * (n + 1));
    sum += term;
  }
  return sum;
}

Wide TaylorCos(Wide s) {
  Wide term = 1, sum = 1;
  for (int n = 1; n < 32; n += 2) {
    term = -term * s * s / (n * (n + 1));
    sum += term;
  }
  return sum;
}

// sin or cos of quarter_turns * pi/2 + s.
Wide QuarterTurns(int quarter_turns, Wide s, bool cosine) {
  switch ((quarter_turns + (cosine ? 1 : 0)) % 4) {
    case 0:
      return TaylorSin(s);
    case 1:
      return TaylorCos(s);
    case 2:
      return -TaylorSin(s);
    default:
      return -TaylorCos(s);
  }
}

// The reduction by the 80-bit pi/4 is part of the function (far from 0 it moves the result by
// thousands of ulps from the true sine); the rest is exact trigonometry.
Wide ModelSinCos(Real x, bool cosine) {
  const Wide ax = x < 0 ? -Wide{x} : Wide{x};
  const Wide p = kPiOver4;
  auto q = static_cast<int64_t>(ax / p);
  Wide r = ax - Wide(q) * p;  // exact for |x| < 2^48: q * p fits in 113 bits
  if (r < 0) {
    r += p;
    --q;
  } else if (r >= p) {
    r -= p;
    ++q;
  }
  const int octant = static_cast<int>(q % 8);
  // An odd octant is the next quarter turn less (p - r), as p - r is what gets evaluated.
  const Wide value = octant % 2 == 0 ? QuarterTurns(octant / 2, r, cosine)
                                     : QuarterTurns((octant + 1) / 2, -(p - r), cosine);
  return (!cosine && x < 0) ? -value : value;
}

Wide ModelLn(Real x) {
  int exponent;
  Wide m = std::frexp(x, &exponent);  // x = m * 2^exponent, 0.5 <= m < 1
  if (m < Wide{0.70710678118654752440L}) {
    m *= 2;
    --exponent;
  }
  const Wide u = (m - 1) / (m + 1);
  Wide power = u, sum = 0;
  for (int n = 1; n < 60; n += 2) {  // |u| < 0.18: far beyond 113 bits
    sum += power / n;
    power *= u * u;
  }
  return Wide(exponent) * kLn2 + 2 * sum;
}

// |got - model| in units of the last place of the model rounded to 64 bits.
long double UlpsFrom(Real got, Wide model) {
  const Real rounded = static_cast<Real>(model);
  if (rounded == 0) return got == 0 ? 0 : std::numeric_limits<Real>::infinity();
  int exponent;
  std::frexp(rounded, &exponent);
  const Wide difference = Wide{got} - model;
  return std::ldexp(static_cast<Real>(difference < 0 ? -difference : difference), 64 - exponent);
}

// fptan and fyl2x are accurate to about an ulp; the squares, the root and the division add
// one rounding each.
constexpr long double kMaxUlps = 4;

TEST_F(X87Test, SinCosMatchTheModelForEveryWordArgument) {
  std::vector<Real> arguments;
  for (int k = -32768; k <= 32767; ++k) arguments.push_back(k);  // every key schedule argument
  for (Real x : {0.5L, 1e-10L, 0x1p-16400L, kPiOver4, 3 * kPiOver4, 1e4L + 0.5L, 0x1p40L}) {
    arguments.push_back(x);
    arguments.push_back(-x);
  }
  for (Real x : arguments) {
    EXPECT_LE(UlpsFrom(A::Sin(x), ModelSinCos(x, false)), kMaxUlps) << "Sin(" << Hex(x) << ")";
    EXPECT_LE(UlpsFrom(A::Cos(x), ModelSinCos(x, true)), kMaxUlps) << "Cos(" << Hex(x) << ")";
  }
  EXPECT_FALSE(A::Faulted());
}

TEST_F(X87Test, LnMatchesTheModel) {
  std::vector<Real> arguments = {
      2.0L, 10.0L, 1e4L, 0x1p-16400L, 1e-4000L, 1e4000L, std::numeric_limits<Real>::max()};
  // Both sides of the fyl2xp1 range 1 <= x < 1 + 2^-15.
  for (int n = 1; n <= 64; ++n) {
    arguments.push_back(1.0L + std::ldexp(1.0L, -n));
    arguments.push_back(1.0L - std::ldexp(1.0L, -n));
  }
  arguments.push_back(1.0L + 0x1p-15L - 0x1p-63L);
  // The key schedule takes Ln of a square of a fraction and of a fraction.
  for (int k = 1; k < 4096; ++k) {
    const Real fraction = k / 4096.0L + 0x1p-40L * k;
    arguments.push_back(fraction);
    arguments.push_back(fraction * fraction);
  }
  for (Real x : arguments) {
    EXPECT_LE(UlpsFrom(A::Ln(x), ModelLn(x)), kMaxUlps) << "Ln(" << Hex(x) << ")";
  }
  EXPECT_EQ(Hex(A::Ln(1.0L)), Hex(0.0L));
  EXPECT_FALSE(A::Faulted());
}

// Bits of this host's x87, each within a couple of ulps of the model above.
TEST_F(X87Test, PinnedTranscendentalResults) {
  using Function = Real (*)(Real);
  const struct {
    const char* label;
    Function f;
    Real x;
    Fields result;
  } kCases[] = {
      {"Sin", A::Sin, 1, {0x3FFE, 0xD76AA47848677020}},
      {"Cos", A::Cos, 1, {0x3FFE, 0x8A51407DA8345C92}},
      {"Ln", A::Ln, 2, {0x3FFE, 0xB17217F7D1CF79AC}},
      {"Ln", A::Ln, 10, {0x4000, 0x935D8DDDAAA8AC17}},
      {"Sin", A::Sin, 970, {0x3FFE, 0xAEE5E97EDA57A0D0}},
      {"Cos", A::Cos, 1940, {0x3FFB, 0x882A81BFD4618508}},
      {"Sin", A::Sin, -28936, {0xBFFE, 0xEF82F63FDD85641D}},
      {"Cos", A::Cos, 10964, {0x3FFE, 0xFCCBF3F5B883C3DE}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Hex(c.f(c.x)), Hex(FromFields(c.result))) << c.label << "(" << c.x << ")";
  }
}

// Sin, Cos and Ln as they were before they were written once for the unit and the model:
// straight-line asm. The shared form must give the same bits on every argument.
struct StraightLineForm {
  static constexpr Real kPiOver4 = 0xC90FDAA22168C235p-64L;
  static constexpr uint16_t kC0 = A::kC0, kC1 = A::kC1, kC2 = A::kC2, kC3 = A::kC3;

  static uint16_t Examine(Real x) {
    uint16_t status;
    asm("fxam\n\tfnstsw %0" : "=a"(status) : "t"(x));
    return status & (kC3 | kC2 | kC1 | kC0);
  }
  static bool IsFiniteNonZero(uint16_t examined) {
    const uint16_t kind = examined & (kC3 | kC2 | kC0);
    return kind == kC2 || kind == (kC3 | kC2);
  }
  static Real SinCos(Real x, bool cosine) {
    const uint16_t examined = Examine(x);
    if ((examined & (kC3 | kC2 | kC0)) == kC3) return cosine ? 1.0L : x;
    if (!IsFiniteNonZero(examined)) return std::numeric_limits<Real>::quiet_NaN();
    const bool negative = !cosine && (examined & kC1) != 0;
    Real r;
    uint16_t status;
    asm volatile("fprem\n\tfnstsw %1" : "=t"(r), "=a"(status) : "0"(A::Abs(x)), "u"(kPiOver4));
    if (status & kC2) return std::numeric_limits<Real>::quiet_NaN();
    unsigned octant = ((status & kC0) ? 4 : 0) | ((status & kC3) ? 2 : 0) | ((status & kC1) ? 1 : 0);
    if (cosine) octant = (octant + 2) % 8;
    if (octant % 2 == 1) r = A::Sub(kPiOver4, r);
    Real tan_x, tan_y;
    asm volatile("fptan" : "=t"(tan_x), "=u"(tan_y) : "0"(r));
    const bool sine_side = octant % 4 == 0 || octant % 4 == 3;
    const Real b = sine_side ? tan_y : tan_x;
    const Real a = sine_side ? tan_x : tan_y;
    const Real b_squared = A::Sqr(b);
    Real h = A::Sqrt(A::Add(b_squared, A::Sqr(a)));
    if (((octant & 4) != 0) != negative) h = -h;
    Real quotient;
    asm volatile("fdivp %%st, %%st(1)" : "=t"(quotient) : "0"(b), "u"(h) : "st(1)");
    return quotient;
  }
  static Real Ln(Real x) {
    const uint16_t examined = Examine(x);
    if (!IsFiniteNonZero(examined) || (examined & kC1) != 0) return std::numeric_limits<Real>::quiet_NaN();
    uint16_t sign_exponent, top_bits;
    std::memcpy(&top_bits, reinterpret_cast<const char*>(&x) + 6, 2);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&x) + 8, 2);
    Real ln2, r;
    asm("fldln2" : "=t"(ln2));
    if (sign_exponent == 0x3FFF && top_bits == 0x8000)
      asm volatile("fyl2xp1" : "=t"(r) : "0"(A::Sub(x, 1.0L)), "u"(ln2) : "st(1)");
    else
      asm volatile("fyl2x" : "=t"(r) : "0"(x), "u"(ln2) : "st(1)");
    return r;
  }
};

TEST_F(X87Test, SinCosLnGiveTheStraightLineFormsBits) {
  std::vector<Real> angles;
  for (int k = -32768; k <= 32767; ++k) angles.push_back(k);  // every key schedule argument
  for (Real x : {0.5L, 1e-10L, 0x1p-16400L, 1e4L + 0.5L, 0x1p40L, 0x1p62L}) {
    angles.push_back(x);
    angles.push_back(-x);
  }
  for (Real x : angles) {
    ASSERT_EQ(Hex(A::Sin(x)), Hex(StraightLineForm::SinCos(x, false))) << "Sin(" << Hex(x) << ")";
    ASSERT_EQ(Hex(A::Cos(x)), Hex(StraightLineForm::SinCos(x, true))) << "Cos(" << Hex(x) << ")";
  }
  // The key schedule's logarithms: of a fraction's square and of a fraction, both sides of
  // the fyl2xp1 range 1 <= x < 1 + 2^-15, and random patterns.
  std::vector<Real> logarithms = IntegerPartRandomCases(200'000);
  for (int n = 1; n <= 64; ++n) {
    logarithms.push_back(1.0L + std::ldexp(1.0L, -n));
    logarithms.push_back(1.0L - std::ldexp(1.0L, -n));
  }
  logarithms.push_back(1.0L + 0x1p-15L - 0x1p-63L);
  for (Real x : logarithms) {
    if (!(x > 0) || std::isinf(x)) continue;  // refused before the unit, as a fault
    const Real fraction = A::Frac(x);
    for (Real argument : {x, fraction, A::Sqr(fraction)}) {
      if (!(argument > 0)) continue;
      A::ClearFaults();
      ASSERT_EQ(Hex(A::Ln(argument)), Hex(StraightLineForm::Ln(argument))) << "Ln(" << Hex(argument) << ")";
      EXPECT_FALSE(A::Faulted()) << "Ln(" << Hex(argument) << ")";
    }
  }
}

#endif  // x87 available

TEST(CoprocessorStartupTest, Variable87DecidesWithoutProbing) {
  const struct {
    const char* label;
    std::vector<const char*> environment;
    uint8_t kind;
  } kCases[] = {
      // The unit's kind, or the model's where there is no x87: the same.
      {"no 87", {"PATH=/bin", "HOME=/root"}, 3},
      {"87=Y", {"PATH=/bin", "87=Y"}, 3},
      {"87=y", {"87=y"}, 3},
      {"87=yes", {"87=yes"}, 3},
      {"87=N", {"87=N"}, 0},
      {"87= (empty)", {"87="}, 0},
      {"87= Y (blank first)", {"87= Y"}, 0},
      {"870=x ignored", {"870=x"}, 3},
      {"X87=N ignored", {"X87=N"}, 3},
      {"87 without = ignored", {"87"}, 3},
      {"the first 87 decides", {"87=N", "87=Y"}, 0},
  };
  for (const auto& c : kCases) {
    std::vector<const char*> envp = c.environment;
    envp.push_back(nullptr);
    EXPECT_EQ(StartupCoprocessorKind(envp.data()), c.kind) << c.label;
  }
  EXPECT_EQ(StartupCoprocessorKind(nullptr), 3) << "no environment at all";
}

}  // namespace
}  // namespace kelvo
