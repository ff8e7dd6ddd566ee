// The correctly rounded partial tangent and logarithms against MPFR on its own at a much
// higher precision, rounded by MPFR itself: nearest, the other neighbour and the distance
// from their midpoint, each found another way than the code under test finds it.

#include <gmp.h>
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/exception_flags.h"
#include "cipher/x87/model_ops.h"
#include "cipher/x87/mpfr_value.h"
#include "cipher/x87/rounded_tangents.h"
#include "tests/cipher/x87/extended_test_support.h"

namespace kelvo {
namespace {

using testing::FailureTable;
using testing::Hex;
using x87::Extended;
using x87::RoundedResult;

constexpr mpfr_prec_t kReferencePrecision = 1024;

// Exact through a string of the significand, so the conversion shares nothing with the code.
void Set(mpfr_ptr out, Extended a) {
  mpfr_set_str(out, std::to_string(a.significand).c_str(), 10, MPFR_RNDN);
  mpfr_mul_2si(out, out, static_cast<long>(a.Exponent()) - 0x3FFF - 63, MPFR_RNDN);
  if (a.Sign()) mpfr_neg(out, out, MPFR_RNDN);
}

// A normal value of 64-bit precision.
Extended Get(mpfr_ptr v) {
  mpz_t significand;
  mpz_init(significand);
  mpfr_exp_t exponent = mpfr_get_z_2exp(significand, v);  // v = significand * 2^exponent
  mpz_abs(significand, significand);
  const size_t bits = mpz_sizeinbase(significand, 2);
  mpz_mul_2exp(significand, significand, 64 - bits);
  exponent -= static_cast<mpfr_exp_t>(64 - bits);
  const uint64_t high = mpz_getlimbn(significand, 0);
  mpz_clear(significand);
  return Extended::Pack(mpfr_signbit(v) != 0, static_cast<uint16_t>(exponent + 63 + 0x3FFF), high);
}

using Function = std::function<void(mpfr_ptr out)>;

RoundedResult Reference(const Function& exact_value) {
  x87::MpfrValue exact(kReferencePrecision), nearest(64), other(64);
  exact_value(exact.get());
  mpfr_set(nearest.get(), exact.get(), MPFR_RNDN);
  mpfr_set(other.get(), nearest.get(), MPFR_RNDN);
  const int side = mpfr_cmp(exact.get(), nearest.get());
  const bool up = side > 0 || (side == 0 && mpfr_sgn(nearest.get()) > 0);
  if (up)
    mpfr_nextabove(other.get());
  else
    mpfr_nextbelow(other.get());
  x87::MpfrValue midpoint(kReferencePrecision), width(kReferencePrecision);
  mpfr_add(midpoint.get(), nearest.get(), other.get(), MPFR_RNDN);
  mpfr_div_2ui(midpoint.get(), midpoint.get(), 1, MPFR_RNDN);
  mpfr_sub(width.get(), other.get(), nearest.get(), MPFR_RNDN);
  mpfr_sub(exact.get(), exact.get(), midpoint.get(), MPFR_RNDN);
  mpfr_div(exact.get(), exact.get(), width.get(), MPFR_RNDN);
  return {Get(nearest.get()), Get(other.get()), std::fabs(mpfr_get_d(exact.get(), MPFR_RNDN))};
}

std::string Show(const RoundedResult& r) {
  return Hex(r.nearest) + " " + Hex(r.other_neighbour) + " " + std::to_string(r.midpoint_distance);
}

bool Agree(const RoundedResult& got, const RoundedResult& expected) {
  return got.nearest == expected.nearest && got.other_neighbour == expected.other_neighbour &&
         std::fabs(got.midpoint_distance - expected.midpoint_distance) < 1e-9;
}

// The arguments the key schedule gives the partial tangent: Sin and Cos of every 16-bit
// integer, reduced by the 80-bit pi/4 as the cipher reduces them.
std::vector<Extended> KeyScheduleTangentArguments() {
  using Ops = x87::ModelOps;
  std::vector<Extended> arguments;
  for (int32_t k = 1; k <= 32768; ++k) {
    const auto reduced = Ops::ReduceByPiOver4(x87::FromInt32(k));
    const bool odd_octant = reduced.quotient_bits % 2 == 1;
    arguments.push_back(odd_octant ? Ops::Sub(Ops::PiOver4(), reduced.remainder)
                                   : reduced.remainder);
  }
  return arguments;
}

TEST(CorrectlyRoundedTest, PartialTangentOfTheKeyScheduleArguments) {
  std::vector<Extended> arguments = KeyScheduleTangentArguments();
  // The tangent whose last bit differs between processor families: ...073B correctly rounded.
  const Extended kExample = Extended::Pack(false, 0x3FFD, 0xD604F28E13A4EEC8);
  arguments.push_back(kExample);
  FailureTable failures("r | model | reference");
  for (const Extended r : arguments) {
    const RoundedResult got = x87::PartialTangentRounded(r);
    const RoundedResult expected = Reference([r](mpfr_ptr out) {
      x87::MpfrValue argument(64);
      Set(argument.get(), r);
      mpfr_tan(out, argument.get(), MPFR_RNDN);
    });
    if (!Agree(got, expected)) failures.Add(Hex(r) + " | " + Show(got) + " | " + Show(expected));
  }
  EXPECT_EQ(failures.Count(), 0) << failures.Report();

  const RoundedResult example = x87::PartialTangentRounded(kExample);
  EXPECT_EQ(Hex(example.nearest), "3FFD:E36C08A81291073B");
  EXPECT_EQ(Hex(example.other_neighbour), "3FFD:E36C08A81291073A");
  EXPECT_LT(example.midpoint_distance, 0.2);
}

// The listed tangents, against the correctly rounded ones worked out, for both signs of k.
TEST(CorrectlyRoundedTest, TheListedTangentsOfTheKeyScheduleAreTheCorrectlyRoundedOnes) {
  const std::vector<Extended> arguments = KeyScheduleTangentArguments();
  ASSERT_EQ(arguments.size(), size_t{x87::kRoundedTangentArguments});
  FailureTable failures("k | listed | worked out");
  for (int32_t k = 1; k <= x87::kRoundedTangentArguments; ++k) {
    const Extended expected = x87::PartialTangentRounded(arguments[k - 1]).nearest;
    for (const int32_t signed_k : {k, -k}) {
      const std::optional<Extended> listed = x87::RoundedTangentOf(signed_k);
      if (!listed || !(*listed == expected)) {
        failures.Add(std::to_string(signed_k) + " | " + (listed ? Hex(*listed) : "none") + " | " +
                     Hex(expected));
      }
    }
  }
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
  for (const int32_t k : {0, 32769, -32769}) EXPECT_FALSE(x87::RoundedTangentOf(k)) << k;
}

// Random significands at the exponents the key schedule's logarithms see (fractions and
// their squares) and far beyond, with y = ln 2 as fldln2 loads it and random y.
TEST(CorrectlyRoundedTest, LogarithmsOfRandomArguments) {
  std::mt19937_64 random(12);
  FailureTable failures("function | y | x | model | reference");
  for (int i = 0; i < 20000; ++i) {
    const Extended y = i % 2 == 0 ? x87::ModelOps::Ln2()
                                  : Extended::Pack(random() % 2 == 1,
                                                   static_cast<uint16_t>(0x3FF0 + random() % 32),
                                                   random() | x87::kIntegerBit);
    const uint16_t exponent = i % 4 < 2 ? static_cast<uint16_t>(0x3FC0 + random() % 0x40)
                                        : static_cast<uint16_t>(1 + random() % 0x7FFD);
    const Extended x = Extended::Pack(false, exponent, random() | x87::kIntegerBit);
    if (x == x87::kOne) continue;  // log 0: no neighbours of a normal result to compare
    const RoundedResult got = x87::YLog2XRounded(y, x);
    const RoundedResult expected = Reference([y, x](mpfr_ptr out) {
      x87::MpfrValue factor(64), argument(64);
      Set(factor.get(), y);
      Set(argument.get(), x);
      mpfr_log2(out, argument.get(), MPFR_RNDN);
      mpfr_mul(out, out, factor.get(), MPFR_RNDN);
    });
    if (!Agree(got, expected))
      failures.Add("fyl2x | " + Hex(y) + " | " + Hex(x) + " | " + Show(got) + " | " +
                   Show(expected));

    // fyl2xp1 as Ln uses it: 0 < x < 2^-15.
    const Extended small = Extended::Pack(false, static_cast<uint16_t>(0x3FFF - 16 - random() % 48),
                                          random() | x87::kIntegerBit);
    const RoundedResult got_p1 = x87::YLog2XPlus1Rounded(y, small);
    const RoundedResult expected_p1 = Reference([y, small](mpfr_ptr out) {
      x87::MpfrValue factor(64), argument(64);
      Set(factor.get(), y);
      Set(argument.get(), small);
      mpfr_log2p1(out, argument.get(), MPFR_RNDN);
      mpfr_mul(out, out, factor.get(), MPFR_RNDN);
    });
    if (!Agree(got_p1, expected_p1))
      failures.Add("fyl2xp1 | " + Hex(y) + " | " + Hex(small) + " | " + Show(got_p1) + " | " +
                   Show(expected_p1));
  }
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

// From worker threads, as the runs call it, with the same result; under scripts/sanitize the
// leak check also sees that an ended thread left none of MPFR's caches behind.
TEST(CorrectlyRoundedTest, WorkerThreadsGetTheSameResult) {
  const Extended kExample = Extended::Pack(false, 0x3FFD, 0xD604F28E13A4EEC8);
  std::vector<RoundedResult> results(4);
  std::vector<std::thread> threads;
  for (RoundedResult& result : results) {
    threads.emplace_back([&result, kExample] { result = x87::PartialTangentRounded(kExample); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const RoundedResult& result : results) {
    EXPECT_EQ(Hex(result.nearest), "3FFD:E36C08A81291073B");
  }
}

// A representable exact value is its own nearest; its distance from either midpoint is half
// an ulp, and nothing is inexact.
TEST(CorrectlyRoundedTest, ExactResults) {
  const Extended kFour = Extended::Pack(false, 0x4001, x87::kIntegerBit);
  const Extended kThree = Extended::Pack(false, 0x4000, 0xC000000000000000);
  x87::exception_flags = 0;
  const RoundedResult log = x87::YLog2XRounded(kThree, kFour);  // 3 * log2(4) = 6
  EXPECT_EQ(Hex(log.nearest), "4001:C000000000000000");
  EXPECT_EQ(log.midpoint_distance, 0.5);
  EXPECT_EQ(Hex(x87::YLog2X(kThree, kFour)), "4001:C000000000000000");
  EXPECT_EQ(x87::exception_flags & x87::kFlagPrecision, 0);
  EXPECT_EQ(Hex(x87::PartialTangent(x87::kPositiveZero)), "0000:0000000000000000");
}

TEST(CorrectlyRoundedTest, ArgumentsOutsideTheDomainAreInvalid) {
  const Extended kMinusOne = Extended::Pack(true, 0x3FFF, x87::kIntegerBit);
  const Extended kInfinity = Extended::Pack(false, 0x7FFF, x87::kIntegerBit);
  const struct {
    const char* label;
    std::function<Extended()> run;
  } kCases[] = {
      {"fyl2x of 0", [] { return x87::YLog2X(x87::kOne, x87::kPositiveZero); }},
      {"fyl2x of -1", [&] { return x87::YLog2X(x87::kOne, kMinusOne); }},
      {"fyl2x of infinity", [&] { return x87::YLog2X(x87::kOne, kInfinity); }},
      {"fyl2xp1 of -1", [&] { return x87::YLog2XPlus1(x87::kOne, kMinusOne); }},
      {"fptan of infinity", [&] { return x87::PartialTangent(kInfinity); }},
  };
  for (const auto& c : kCases) {
    x87::exception_flags = 0;
    EXPECT_EQ(Hex(c.run()), Hex(x87::kDefaultNaN)) << c.label;
    EXPECT_NE(x87::exception_flags & x87::kFlagInvalid, 0) << c.label;
  }
}

}  // namespace
}  // namespace kelvo
