// The model's exact operations against the x87 itself, result for result and flag for flag,
// under control word 0x037F: boundary operands crossed with each other, then random ones.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cipher/x87/exception_flags.h"
#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_internals.h"
#include "tests/cipher/x87/extended_test_support.h"

namespace kelvo {
namespace {

using testing::BoundaryOperands;
using testing::FailureTable;
using testing::Hex;
using testing::OperandSource;
using x87::Extended;

#if defined(__x86_64__) || defined(__i386__)

// What an operation gives: its value (or integer, or condition bits) and the exception flags.
struct Outcome {
  Extended value;
  uint8_t flags = 0;
  uint16_t codes = 0;  // condition bits C3 C2 C1 C0 where the instruction sets them

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::string Show(const Outcome& o) {
  char flags[16];
  std::snprintf(flags, sizeof flags, " %02X %04X", o.flags, o.codes);
  return Hex(o.value) + flags;
}

template <class Operation>
Outcome ModelOutcome(Operation operation) {
  x87::exception_flags = 0;
  const Extended value = operation();
  return {value, x87::exception_flags};
}

// One x87 instruction on ten-byte operands in memory, with the flags it raised. Each block
// starts from a clear status word and assumes control word 0x037F unless it loads its own.
struct Native {
  uint16_t status;
  long double a, b, result;
};

constexpr uint16_t kC0 = 0x0100, kC1 = 0x0200, kC2 = 0x0400, kC3 = 0x4000;

uint8_t Flags(uint16_t status) { return static_cast<uint8_t>(status & x87::kAllFlags); }

Outcome NativeBinary(const char* label, Extended a, Extended b) {
  const long double x = x87::ToNative(a), y = x87::ToNative(b);
  long double r;
  uint16_t status;
  const std::string op = label;
  // st = a, st(1) = b; the "r" forms below leave op(a, b) in st(1), popped into st.
  if (op == "add") {
    asm volatile("fnclex\n\tfldt %3\n\tfldt %2\n\tfaddp %%st, %%st(1)\n\tfstpt %0\n\tfnstsw %1"
                 : "=m"(r), "=a"(status)
                 : "m"(x), "m"(y));
  } else if (op == "sub") {
    asm volatile("fnclex\n\tfldt %3\n\tfldt %2\n\tfsubp %%st, %%st(1)\n\tfstpt %0\n\tfnstsw %1"
                 : "=m"(r), "=a"(status)
                 : "m"(x), "m"(y));
  } else if (op == "mul") {
    asm volatile("fnclex\n\tfldt %3\n\tfldt %2\n\tfmulp %%st, %%st(1)\n\tfstpt %0\n\tfnstsw %1"
                 : "=m"(r), "=a"(status)
                 : "m"(x), "m"(y));
  } else {
    asm volatile("fnclex\n\tfldt %3\n\tfldt %2\n\tfdivp %%st, %%st(1)\n\tfstpt %0\n\tfnstsw %1"
                 : "=m"(r), "=a"(status)
                 : "m"(x), "m"(y));
  }
  return {x87::FromNative(r), static_cast<uint8_t>(Flags(status))};
}

Outcome ModelBinary(const char* label, Extended a, Extended b) {
  const std::string op = label;
  return ModelOutcome([&] {
    if (op == "add") return x87::Add(a, b);
    if (op == "sub") return x87::Sub(a, b);
    if (op == "mul") return x87::Mul(a, b);
    return x87::Div(a, b);
  });
}

// Round toward zero, all exceptions masked: the word Int, Frac and Trunc were defined under.
constexpr uint16_t kTruncatingControlWord = 0x1F3F;

Outcome NativeUnary(const std::string& op, Extended a) {
  const long double x = x87::ToNative(a);
  long double r = 0;
  uint16_t status, saved;
  int32_t integer = 0;
  if (op == "sqrt") {
    asm volatile("fnclex\n\tfldt %2\n\tfsqrt\n\tfstpt %0\n\tfnstsw %1"
                 : "=m"(r), "=a"(status)
                 : "m"(x));
  } else if (op == "frndint") {
    asm volatile("fnclex\n\tfldt %2\n\tfrndint\n\tfstpt %0\n\tfnstsw %1"
                 : "=m"(r), "=a"(status)
                 : "m"(x));
  } else if (op == "int") {
    asm volatile(
        "fnstcw %2\n\tfldcw %4\n\tfnclex\n\tfldt %3\n\tfrndint\n\tfstpt %0\n\tfnstsw %1\n\tfldcw %2"
        : "=m"(r), "=a"(status), "=m"(saved)
        : "m"(x), "m"(kTruncatingControlWord));
  } else if (op == "frac") {
    asm volatile(
        "fnstcw %2\n\tfldcw %4\n\tfnclex\n\tfldt %3\n\tfld %%st(0)\n\tfrndint\n\t"
        "fsubrp %%st, %%st(1)\n\tfstpt %0\n\tfnstsw %1\n\tfldcw %2"
        : "=m"(r), "=a"(status), "=m"(saved)
        : "m"(x), "m"(kTruncatingControlWord));
  } else if (op == "trunc") {
    asm volatile("fnstcw %2\n\tfldcw %4\n\tfnclex\n\tfldt %3\n\tfistpl %0\n\tfnstsw %1\n\tfldcw %2"
                 : "=m"(integer), "=a"(status), "=m"(saved)
                 : "m"(x), "m"(kTruncatingControlWord));
    return {{static_cast<uint32_t>(integer), 0}, Flags(status)};
  } else if (op == "ftst") {
    asm volatile("fnclex\n\tfldt %1\n\tftst\n\tfnstsw %0\n\tfstp %%st(0)" : "=a"(status) : "m"(x));
    return {{}, Flags(status), static_cast<uint16_t>(status & (kC0 | kC2 | kC3))};
  } else {  // fxam
    asm volatile("fnclex\n\tfldt %1\n\tfxam\n\tfnstsw %0\n\tfstp %%st(0)" : "=a"(status) : "m"(x));
    return {{}, 0, static_cast<uint16_t>(status & (kC0 | kC1 | kC2 | kC3))};
  }
  return {x87::FromNative(r), Flags(status)};
}

uint16_t OrderingCodes(x87::Ordering order) {
  switch (order) {
    case x87::Ordering::kLess:
      return kC0;
    case x87::Ordering::kEqual:
      return kC3;
    case x87::Ordering::kGreater:
      return 0;
    default:
      return kC0 | kC2 | kC3;
  }
}

Outcome ModelUnary(const std::string& op, Extended a) {
  x87::exception_flags = 0;
  Outcome o;
  if (op == "sqrt") o.value = x87::Sqrt(a);
  if (op == "frndint") o.value = x87::RoundToInt(a, x87::RoundingMode::kNearestEven);
  if (op == "int") o.value = x87::Int(a);
  if (op == "frac") o.value = x87::Frac(a);
  if (op == "trunc") o.value = {static_cast<uint32_t>(x87::Trunc32(a)), 0};
  if (op == "ftst") o.codes = OrderingCodes(x87::CompareWithZero(a));
  if (op == "fxam") {
    const x87::Examined e = x87::Classify(a);
    const auto code = static_cast<unsigned>(e.kind);
    o.codes = static_cast<uint16_t>((code & 4 ? kC3 : 0) | (code & 2 ? kC2 : 0) |
                                    (code & 1 ? kC0 : 0) | (e.negative ? kC1 : 0));
    return o;  // fxam raises nothing
  }
  o.flags = x87::exception_flags;
  return o;
}

// fcom and fprem: a in st, b in st(1).
Outcome NativeCompare(Extended a, Extended b) {
  const long double x = x87::ToNative(a), y = x87::ToNative(b);
  uint16_t status;
  asm volatile("fnclex\n\tfldt %2\n\tfldt %1\n\tfcompp\n\tfnstsw %0"
               : "=a"(status)
               : "m"(x), "m"(y));
  return {{}, Flags(status), static_cast<uint16_t>(status & (kC0 | kC2 | kC3))};
}

Outcome ModelCompare(Extended a, Extended b) {
  x87::exception_flags = 0;
  const uint16_t codes = OrderingCodes(x87::Compare(a, b));
  return {{}, x87::exception_flags, codes};
}

Outcome NativeFprem(Extended a, Extended b) {
  const long double x = x87::ToNative(a), y = x87::ToNative(b);
  long double r;
  uint16_t status;
  // fninit clears the condition bits too, which fprem leaves alone where it faults.
  asm volatile("fninit\n\tfldt %3\n\tfldt %2\n\tfprem\n\tfnstsw %1\n\tfstpt %0\n\tfstp %%st(0)"
               : "=m"(r), "=a"(status)
               : "m"(x), "m"(y));
  return {x87::FromNative(r), Flags(status),
          static_cast<uint16_t>(status & (kC0 | kC1 | kC2 | kC3))};
}

Outcome ModelFprem(Extended a, Extended b) {
  x87::exception_flags = 0;
  const x87::PartialRemainder p = x87::Fprem(a, b);
  const uint16_t codes =
      static_cast<uint16_t>((p.quotient_bits & 4 ? kC0 : 0) | (p.quotient_bits & 2 ? kC3 : 0) |
                            (p.quotient_bits & 1 ? kC1 : 0) | (p.incomplete ? kC2 : 0));
  return {p.remainder, x87::exception_flags, codes};
}

class X87ModelExactTest : public ::testing::Test {
 protected:
  void CheckBinary(const char* op, const std::vector<std::pair<Extended, Extended>>& cases) {
    FailureTable failures(std::string(op) + ": a | b | x87 flags | model flags");
    for (const auto& [a, b] : cases) {
      const Outcome native = NativeBinary(op, a, b), model = ModelBinary(op, a, b);
      if (!(native == model))
        failures.Add(Hex(a) + " | " + Hex(b) + " | " + Show(native) + " | " + Show(model));
    }
    EXPECT_EQ(failures.Count(), 0) << failures.Report();
  }
};

std::vector<std::pair<Extended, Extended>> BinaryCases(uint64_t seed, int random_count) {
  const std::vector<Extended> boundary = BoundaryOperands();
  std::vector<std::pair<Extended, Extended>> cases;
  for (const Extended a : boundary)
    for (const Extended b : boundary) cases.emplace_back(a, b);
  OperandSource source(seed);
  for (int i = 0; i < random_count; ++i) {
    const Extended a = source.Next();
    cases.emplace_back(a, source.Near(a.Exponent()));
  }
  return cases;
}

TEST_F(X87ModelExactTest, BinaryOperations) {
  for (const char* op : {"add", "sub", "mul", "div"}) CheckBinary(op, BinaryCases(1, 1000000));
}

// Boundary values, random values over the whole range, and random values around 1 .. 2^64,
// where rounding to an integer has fraction bits to drop.
std::vector<Extended> UnaryCases(uint64_t seed, int random_count) {
  std::vector<Extended> cases = BoundaryOperands();
  OperandSource source(seed);
  for (int i = 0; i < random_count; ++i) {
    cases.push_back(i % 2 == 0 ? source.Next()
                               : source.Near(static_cast<uint16_t>(0x3FFF + source.Bits() % 66)));
  }
  return cases;
}

TEST_F(X87ModelExactTest, UnaryOperations) {
  const std::vector<Extended> cases = UnaryCases(2, 1000000);
  for (const char* op : {"sqrt", "frndint", "int", "frac", "trunc", "ftst", "fxam"}) {
    FailureTable failures(std::string(op) + ": a | x87 flags codes | model flags codes");
    for (const Extended a : cases) {
      const Outcome native = NativeUnary(op, a), model = ModelUnary(op, a);
      if (!(native == model)) failures.Add(Hex(a) + " | " + Show(native) + " | " + Show(model));
    }
    EXPECT_EQ(failures.Count(), 0) << failures.Report();
  }
}

// Exact roots (a square significand at an exponent that keeps it one) and their neighbours,
// where the root's remainder decides the inexact flag and the rounding.
TEST_F(X87ModelExactTest, SqrtOfSquaresAndTheirNeighbours) {
  OperandSource source(5);
  FailureTable failures("sqrt: a | x87 flags codes | model flags codes");
  for (int i = 0; i < 200000; ++i) {
    const uint64_t root = (source.Bits() >> 32) | 0x80000000;
    const uint64_t square = root * root;
    const uint64_t significand = (square >> 63) != 0 ? square : square << 1;
    const uint16_t exponent = static_cast<uint16_t>(0x3FFE + source.Bits() % 4);
    for (const uint64_t near : {significand, significand + 1, significand - 1}) {
      if ((near >> 63) == 0) continue;
      const Extended a = Extended::Pack(false, exponent, near);
      const Outcome native = NativeUnary("sqrt", a), model = ModelUnary("sqrt", a);
      if (!(native == model)) failures.Add(Hex(a) + " | " + Show(native) + " | " + Show(model));
    }
  }
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

// The hardest roots to round: r(r + 1) = (r + 1/2)^2 - 1/4 with few bits below the
// significand, so the root lies within 2^-40 of a half. For r = 2^63 + k that is k(k + 1)
// below 2^63 (an even exponent); for r = 2^64 - 1 - k it is k(k + 1) below 2^64 (odd).
TEST_F(X87ModelExactTest, SqrtCloseToAHalf) {
  using x87::detail::uint128;
  FailureTable failures("sqrt: a | x87 flags codes | model flags codes");
  for (uint64_t k = 0; k < 4096; ++k) {
    const uint128 even_root = (uint128{1} << 63) + k, odd_root = ~uint64_t{0} - k;
    const struct {
      uint16_t exponent;
      uint64_t significand;
    } kRadicands[] = {
        {0x3FFF, static_cast<uint64_t>(even_root * (even_root + 1) >> 63)},
        {0x4000, static_cast<uint64_t>(odd_root * (odd_root + 1) >> 64)},
    };
    for (const auto& radicand : kRadicands) {
      for (const uint64_t near : {radicand.significand, radicand.significand + 1}) {
        const Extended a = Extended::Pack(false, radicand.exponent, near);
        const Outcome native = NativeUnary("sqrt", a), model = ModelUnary("sqrt", a);
        if (!(native == model)) failures.Add(Hex(a) + " | " + Show(native) + " | " + Show(model));
      }
    }
  }
  EXPECT_EQ(failures.Count(), 0) << failures.Report();
}

TEST_F(X87ModelExactTest, CompareAndPartialRemainder) {
  const auto cases = BinaryCases(3, 1000000);
  FailureTable compare_failures("fcom: a | b | x87 flags codes | model flags codes");
  FailureTable fprem_failures("fprem: a | b | x87 flags codes | model flags codes");
  for (const auto& [a, b] : cases) {
    const Outcome native = NativeCompare(a, b), model = ModelCompare(a, b);
    if (!(native == model))
      compare_failures.Add(Hex(a) + " | " + Hex(b) + " | " + Show(native) + " | " + Show(model));
    Outcome native_rem = NativeFprem(a, b), model_rem = ModelFprem(a, b);
    // The value an incomplete step leaves is the processor's choice; C2 and the flags are not.
    if ((native_rem.codes & kC2) != 0) native_rem.value = model_rem.value;
    if (!(native_rem == model_rem))
      fprem_failures.Add(Hex(a) + " | " + Hex(b) + " | " + Show(native_rem) + " | " +
                         Show(model_rem));
  }
  EXPECT_EQ(compare_failures.Count(), 0) << compare_failures.Report();
  EXPECT_EQ(fprem_failures.Count(), 0) << fprem_failures.Report();
}

TEST_F(X87ModelExactTest, FromInt32IsExact) {
  OperandSource source(4);
  std::vector<int32_t> values = {0,     1,      -1,   INT32_MAX, INT32_MIN, INT32_MIN + 1,
                                 32767, -32768, 65536};
  for (int i = 0; i < 100000; ++i)
    values.push_back(static_cast<int32_t>(source.Bits() >> (source.Bits() % 32)));
  for (const int32_t n : values) {
    const long double native = n;
    EXPECT_EQ(Hex(x87::FromInt32(n)), Hex(x87::FromNative(native))) << n;
  }
}

#endif

}  // namespace
}  // namespace kelvo
