// The x87 environment in software against the processor's own unit: the generator steps bit
// for bit, and Sin, Cos, Ln, key schedules and offset streams bit for bit wherever this
// processor's partial tangents and logarithms are the correctly rounded ones.

#include "cipher/x87/x87_model_arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "cipher/cipher_key.h"
#include "cipher/key_schedule.h"
#include "cipher/x87/model_ops.h"
#include "cipher/x87/x87_arithmetic.h"
#include "cipher/x87/x87_choice.h"
#include "tests/cipher/cipher_test_support.h"
#include "tests/cipher/x87/extended_test_support.h"
#include "tests/cipher/x87_last_bits_support.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

#if defined(__x86_64__) || defined(__i386__)

using Model = X87ModelArithmetic;
using Native = X87Arithmetic;
using testing::Bytes;
using testing::Hex;
using x87::Extended;
using x87::FromNative;

TEST(X87ModelArithmeticTest, ConstantsAreTheUnits) {
  const struct {
    Extended model;
    long double native;
  } kConstants[] = {{Model::k2, Native::k2},        {Model::k3, Native::k3},
                    {Model::k10, Native::k10},      {Model::k100, Native::k100},
                    {Model::k256, Native::k256},    {Model::k1000, Native::k1000},
                    {Model::k10000, Native::k10000}};
  for (const auto& c : kConstants) EXPECT_EQ(Hex(c.model), Hex(FromNative(c.native)));
}

// Both generators from many starts, a million steps each: every value and offset.
TEST(X87ModelArithmeticTest, GeneratorStepsAreTheUnits) {
  std::vector<long double> starts = {0.5L, 0x1p-64L, 1.0L - 0x1p-64L};
  std::mt19937_64 random(5);
  for (int i = 0; i < 8; ++i)
    starts.push_back(std::ldexp(static_cast<long double>(random() >> 1), -63 - i));
  for (const long double start : starts) {
    long double native_offset = start, native_shuffle = start;
    Extended model_offset = FromNative(start), model_shuffle = FromNative(start);
    for (int step = 0; step < 200'000; ++step) {
      native_offset = NextOffsetValue<Native>(native_offset);
      model_offset = NextOffsetValue<Model>(model_offset);
      native_shuffle = NextShuffleValue<Native>(native_shuffle);
      model_shuffle = NextShuffleValue<Model>(model_shuffle);
      ASSERT_EQ(Hex(model_offset), Hex(FromNative(native_offset)))
          << "step " << step << " from " << Hex(FromNative(start));
      ASSERT_EQ(Hex(model_shuffle), Hex(FromNative(native_shuffle)))
          << "step " << step << " from " << Hex(FromNative(start));
      ASSERT_EQ(OffsetOf<Model>(model_offset), OffsetOf<Native>(native_offset)) << "step " << step;
    }
  }
}

// Sin and Cos of every 16-bit integer, Ln of the kinds of arguments the key schedule takes.
TEST(X87ModelArithmeticTest, SinCosLnAreTheUnitsWhereItsLastBitsAreCorrectlyRounded) {
  int equal = 0, compared_count = 0;
  auto check = [&](const char* name, Extended model, long double native, bool native_rounded,
                   Extended x) {
    ++compared_count;
    if (!native_rounded) return;
    ++equal;
    EXPECT_EQ(Hex(model), Hex(FromNative(native))) << name << "(" << Hex(x) << ")";
  };
  for (int32_t k = -32768; k <= 32767; ++k) {
    const Extended x = x87::FromInt32(k);
    testing::ComparedTranscendentals sine, cosine;
    x87::SinCos<x87::ModelOps>(x, false, sine);
    x87::SinCos<x87::ModelOps>(x, true, cosine);
    check("Sin", Model::Sin(x), Native::Sin(k), sine.native_equal(), x);
    check("Cos", Model::Cos(x), Native::Cos(k), cosine.native_equal(), x);
  }
  std::mt19937_64 random(6);
  for (int i = 0; i < 20'000; ++i) {
    // Fractions, their squares, and values just above 1 (the fyl2xp1 range).
    const uint16_t exponent = i % 3 == 2 ? 0x3FFF : static_cast<uint16_t>(0x3FC0 + random() % 0x3F);
    const uint64_t significand =
        i % 3 == 2 ? x87::kIntegerBit | (random() >> 17) : random() | x87::kIntegerBit;
    const Extended x = Extended::Pack(false, exponent, significand);
    testing::ComparedTranscendentals logarithm;
    x87::Ln<x87::ModelOps>(x, logarithm);
    check("Ln", Model::Ln(x), Native::Ln(x87::ToNative(x)), logarithm.native_equal(), x);
  }
  // The last bits differ in a few per cent of the cases on any one processor.
  EXPECT_GT(equal, compared_count * 8 / 10);
}

// Random passwords of every length the schedule takes: the same tables and start values
// whenever the unit's last bits were the correctly rounded ones. Where they were not, the
// model must come to its own key now and then: it does not borrow the unit's results.
TEST(X87ModelArithmeticTest, KeySchedulesAreTheUnitsWhereItsLastBitsAreCorrectlyRounded) {
  std::mt19937_64 random(7);
  int agreeing = 0, differing = 0, other_keys = 0;
  for (int i = 0; i < 400; ++i) {
    std::string password(1 + random() % 255, ' ');
    for (char& c : password) c = static_cast<char>(32 + random() % 224);
    CipherState<Native> native;
    CipherState<Model> model;
    ASSERT_EQ(KeySchedule(model, Bytes(password)), KeySchedule(native, Bytes(password)))
        << password;
    if (!native.Ready) continue;  // refused in both
    if (!testing::NativeLastBitsAreCorrectlyRounded(Bytes(password))) {
      ++differing;
      other_keys += !(model.OffsetStart == FromNative(native.OffsetStart));
      continue;
    }
    ++agreeing;
    EXPECT_EQ(model.table, native.table) << password;
    EXPECT_EQ(Hex(model.ShuffleStart), Hex(FromNative(native.ShuffleStart))) << password;
    EXPECT_EQ(Hex(model.OffsetStart), Hex(FromNative(native.OffsetStart))) << password;
  }
  EXPECT_GT(agreeing, 0);
  if (differing > 0) {
    EXPECT_GT(other_keys, 0) << differing << " passwords met other last bits";
  }
}

// The key schedule as it is written: on the unit with the correctly rounded tangents and
// logarithms, bit for bit the model's, whatever the unit's own last bits; refused alike.
TEST(X87ModelArithmeticTest, TheUnitsRoundedKeySchedulesAreTheModels) {
  std::mt19937_64 random(8);
  std::vector<std::string> passwords = {std::string(1, '\0'), std::string(255, '\x80'),
                                        testing::kIntelTangentPassword};
  for (int i = 0; i < 400; ++i) {
    std::string password(1 + random() % 255, ' ');
    for (char& c : password) c = static_cast<char>(1 + random() % 255);
    passwords.push_back(password);
  }
  for (const std::string& password : passwords) {
    const auto native = MixPassword<Native>(Bytes(password), RoundedFunctions<Native>{});
    const auto model = MixPassword<Model>(Bytes(password));
    ASSERT_EQ(native.has_value(), model.has_value()) << password;
    if (!model) continue;
    EXPECT_EQ(Hex(FromNative(native->shuffle)), Hex(model->shuffle)) << password;
    EXPECT_EQ(Hex(FromNative(native->offset)), Hex(model->offset)) << password;
  }
  EXPECT_FALSE(MixPassword<Model>(Bytes(std::string(1, '\0')))) << "a logarithm of zero";
}

// Through CipherKey as the containers use it: the choice of arithmetic decides which
// computes the key, and a model key's offset stream runs in the model.
TEST(X87ModelArithmeticTest, ModelKeysGiveTheUnitsTablesAndOffsets) {
  const std::string password = testing::PasswordWithNativeLastBits(true, 40);
  ASSERT_FALSE(password.empty());
  auto schedule = [&password](X87Implementation implementation) {
    const testing::ScopedX87 in_use(implementation);
    return CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes(password));
  };
  const std::optional<CipherKey> model = schedule(X87Implementation::kModel);
  const std::optional<CipherKey> native = schedule(X87Implementation::kNative);
  ASSERT_TRUE(model && native);
  EXPECT_TRUE(std::equal(model->table(), model->table() + 512, native->table()));
  const auto model_stream = model->NewOffsetStream(), native_stream = native->NewOffsetStream();
  for (size_t read = 0; read < (size_t{3} << 20);) {
    const std::span<const uint8_t> model_view = model_stream->Take(1 << 16);
    const std::vector<uint8_t> model_offsets(model_view.begin(), model_view.end());
    // A stream hands out what is recorded so far: the two may cut their views differently.
    std::vector<uint8_t> native_offsets;
    while (native_offsets.size() < model_offsets.size()) {
      const std::span<const uint8_t> native_view =
          native_stream->Take(model_offsets.size() - native_offsets.size());
      native_offsets.insert(native_offsets.end(), native_view.begin(), native_view.end());
    }
    ASSERT_TRUE(native_offsets == model_offsets) << "after " << read;
    read += model_offsets.size();
  }
}

#endif  // x87 available

// Everywhere, also without an x87: the faults the engine reads are flags, and only invalid,
// zero divide and overflow count.
TEST(X87ModelArithmeticFaults, FaultsAreFlagsUntilCleared) {
  using M = X87ModelArithmetic;
  using x87::Extended;
  const Extended kZero = x87::kPositiveZero, kMinusZero = x87::Negate(kZero);
  const Extended kInfinity = Extended::Pack(false, 0x7FFF, x87::kIntegerBit);
  const Extended kNaN = x87::kDefaultNaN;
  const Extended kDenormal = Extended::Pack(false, 0, 0x0000000100000000);
  const Extended kTwoTo80 = Extended::Pack(false, 0x3FFF + 80, x87::kIntegerBit);
  const Extended kTwoTo16000 = Extended::Pack(false, 0x3FFF + 16000, x87::kIntegerBit);
  const Extended kTwoToMinus16000 = Extended::Pack(false, 0x3FFF - 16000, x87::kIntegerBit);
  const testing::FaultCase kCases[] = {
      {"Ln(0)", [&] { M::Ln(kZero); }, true},
      {"Ln(-0)", [&] { M::Ln(kMinusZero); }, true},
      {"Ln(-1)", [&] { M::Ln(M::FromInt(-1)); }, true},
      {"Ln(-denormal)", [&] { M::Ln(x87::Negate(kDenormal)); }, true},
      {"Ln(inf)", [&] { M::Ln(kInfinity); }, true},
      {"Ln(NaN)", [&] { M::Ln(kNaN); }, true},
      {"Sin(inf)", [&] { M::Sin(kInfinity); }, true},
      {"Cos(-inf)", [&] { M::Cos(x87::Negate(kInfinity)); }, true},
      {"Sin(NaN)", [&] { M::Sin(kNaN); }, true},
      {"Sin(2^80), one fprem step is not enough", [&] { M::Sin(kTwoTo80); }, true},
      {"Sqrt(-1)", [&] { M::Sqrt(M::FromInt(-1)); }, true},
      {"Trunc(2^31)", [&] { M::Trunc(M::Mul(M::FromInt(65536), M::FromInt(32768))); }, true},
      {"Mul overflow", [&] { M::Mul(kTwoTo16000, kTwoTo16000); }, true},
      {"IsNegative(NaN)", [&] { M::IsNegative(kNaN); }, true},
      {"Mul underflow", [&] { M::Mul(kTwoToMinus16000, kTwoToMinus16000); }, false},
      {"Sqrt(2)", [&] { M::Sqrt(M::k2); }, false},
      {"Trunc(-2^31)", [&] { M::Trunc(M::FromInt(INT32_MIN)); }, false},
      {"Ln(denormal)", [&] { M::Ln(kDenormal); }, false},
      {"Sin(denormal)", [&] { M::Sin(kDenormal); }, false},
      {"Cos(32767)", [&] { M::Cos(M::FromInt(32767)); }, false},
  };
  testing::ExpectFaults<M>(kCases);
  EXPECT_EQ(testing::Hex(M::Sin(kZero)), testing::Hex(kZero));
  EXPECT_EQ(testing::Hex(M::Sin(kMinusZero)), testing::Hex(kMinusZero));
  EXPECT_EQ(testing::Hex(M::Cos(kMinusZero)), testing::Hex(x87::kOne));
  EXPECT_EQ(testing::Hex(M::Ln(x87::kOne)), testing::Hex(kZero));
  EXPECT_FALSE(M::Faulted());
}

}  // namespace
}  // namespace kelvo
