/*
 * Checks the password products, the key schedule and the byte cipher that runs on it. The typed
 * tests repeat on the x87 unit, its software model and the software real, and each one builds a
 * CipherState with KeySchedule before using it. Enciphering and deciphering step the state they
 * are given, so two states agree only while both handle the same bytes in the same order.
 */
#include "cipher/key_schedule.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cipher/software_arithmetic.h"
#include "cipher/x87_arithmetic.h"
#include "cipher/x87_model_arithmetic.h"
#include "tests/cipher/cipher_test_support.h"

namespace kelvo {
namespace {

using testing::Bytes;

// The product keeps its low 16 bits, read as signed: 1300500 leaves 55316, which becomes 55316 -
// 65536 = -10220.
TEST(PasswordProduct, WrapsInSixteenBitWords) {
  struct Case {
    uint8_t ord;
    int factor, position;
    int16_t expected;
  };
  const Case cases[] = {
      {255, 20, 15, 10964},                           // 76500 - 65536
      {122, 10, 30, -28936},                          // 36600 read as signed
      {128, 20, 128, 0},                              // 5 * 65536
      {97, 20, 1, 1940},     {255, 20, 255, -10220},  // 5100 * 255 = 1300500 = 19 * 65536 + 55316
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PasswordProduct(c.ord, c.factor, c.position), c.expected)
        << "ord " << int(c.ord) << " x " << c.factor << " x " << c.position;
  }
}

// The fixture holds no state and only carries the type parameter, so every test makes its own
// CipherState.
template <class Arithmetic>
class KeyScheduleTest : public ::testing::Test {};
using Environments = ::testing::Types<X87Arithmetic, X87ModelArithmetic, SoftwareArithmetic>;
TYPED_TEST_SUITE(KeyScheduleTest, Environments);

TYPED_TEST(KeyScheduleTest, TablesAreInversePermutations) {
  // Lengths run from 1 to 31, and one password has a byte above 127. Its hex escape ends after 81
  // because l is not a hex digit.
  for (const char* password : {"a", "Kelvo", "M\x81ller", "0123456789abcdefghijklmnopqrstu"}) {
    CipherState<TypeParam> state;
    ASSERT_TRUE(KeySchedule(state, Bytes(password))) << password;
    std::array<bool, 256> seen{};
    for (int p = 0; p < 256; ++p) {
      const uint8_t cipher = state.SubstitutionTable(static_cast<uint8_t>(p));
      // With 256 draws and no repeat, every cipher byte occurs exactly once, which makes the table
      // a permutation.
      EXPECT_FALSE(seen[cipher]) << password << ": " << int(cipher) << " drawn twice";
      seen[cipher] = true;
      EXPECT_EQ(state.InverseTable(cipher), p) << password;
    }
    EXPECT_TRUE(state.Ready);
  }
}

TYPED_TEST(KeyScheduleTest, GeneratorsEndInUnitInterval) {
  CipherState<TypeParam> state;
  ASSERT_TRUE(KeySchedule(state, Bytes("Kelvo")));
  using A = TypeParam;
  for (const auto& value : {state.ShuffleStart, state.OffsetStart}) {
    EXPECT_FALSE(A::IsNegative(value));
    // Trunc cuts toward zero, so it would give 0 for -0.5 too. Together with the sign check it
    // bounds the value to 0 <= value < 1.
    EXPECT_EQ(A::Trunc(value), 0);
  }
}

TYPED_TEST(KeyScheduleTest, RefusesEmptyOverlongAndLogarithmOfZero) {
  const std::string too_long(256, 'x');
  // Byte 0 makes every product 0: Frac(OffsetValue * 100) is exactly 0 in both environments.
  const std::string zero_byte(1, '\0');
  // zero_byte is built by count: a string made from the literal would end at its first zero and
  // repeat the empty case.
  for (const std::string& password : {std::string(), too_long, zero_byte}) {
    CipherState<TypeParam> state;
    EXPECT_FALSE(KeySchedule(state, Bytes(password))) << "length " << password.size();
    EXPECT_FALSE(state.Ready);
  }
  CipherState<TypeParam> state;
  // 255 bytes is the longest password accepted. The same letter is used as in too_long, so only
  // the length explains the refusal above.
  EXPECT_TRUE(KeySchedule(state, Bytes(std::string(255, 'x'))));
}

TYPED_TEST(KeyScheduleTest, EveryByteDeciphersBackAndStepsTheOffset) {
  using A = TypeParam;
  CipherState<TypeParam> encipher, decipher;
  ASSERT_TRUE(KeySchedule(encipher, Bytes("Kelvo")));
  // Copied after the schedule and before the first byte, so both sides start from the same
  // generator values.
  decipher = encipher;
  int changed = 0;
  for (int round = 0; round < 4; ++round) {
    for (int p = 0; p < 256; ++p) {
      const uint8_t cipher = EncipherByte(encipher, A::FromInt(p));
      EXPECT_EQ(DecipherByte(decipher, A::FromInt(cipher)), p);
    }
    // The same byte twice in a row usually gives two cipher bytes.
    const uint8_t first = EncipherByte(encipher, A::FromInt(7));
    const uint8_t second = EncipherByte(encipher, A::FromInt(7));
    // Deciphered only to step the offset. Each round enciphers 258 bytes, and without these two
    // calls the next round would start two offsets behind.
    DecipherByte(decipher, A::FromInt(first));
    DecipherByte(decipher, A::FromInt(second));
    changed += first != second;
  }
  // Two successive offsets may coincide, so one differing pair in four rounds is enough.
  EXPECT_GT(changed, 0);
}

TYPED_TEST(KeyScheduleTest, CheckByteEnciphersLikeByteZero) {
  CipherState<TypeParam> state;
  ASSERT_TRUE(KeySchedule(state, Bytes("Kelvo")));
  for (int i = 0; i < 10; ++i) StepShuffle(state);
  // Enciphering steps the offset, so each side of the comparison needs its own state. On a shared
  // one the second call would use the next offset.
  CipherState<TypeParam> copy = state;
  EXPECT_EQ(EncipherByte(state, state.ShuffleValue), EncipherByte(copy, TypeParam::FromInt(0)));
}

TYPED_TEST(KeyScheduleTest, RestartGivesIdenticalRuns) {
  using A = TypeParam;
  CipherState<TypeParam> state;
  ASSERT_TRUE(KeySchedule(state, Bytes("Kelvo")));
  std::array<uint8_t, 64> first{}, second{};
  for (int run = 0; run < 2; ++run) {
    // Has to undo the 29 shuffle steps and 64 enciphered bytes of the first run, or the second run
    // would start elsewhere.
    RestartGenerators(state);
    for (int i = 0; i < 29; ++i) StepShuffle(state);
    for (uint8_t& byte : run == 0 ? first : second) byte = EncipherByte(state, A::FromInt(65));
  }
  EXPECT_EQ(first, second);
}

// The lookup gives 3 and the offset is then subtracted modulo 256: 3 - 10 = -7 becomes 249, and 3
// - 3 stays 0.
TEST(InvertShifted, WrapsThroughZero) {
  std::array<uint8_t, 512> table{};
  table[42] = 3;  // InverseTable[42] = 3
  EXPECT_EQ(InvertShifted(table.data(), 42, 10), 249);
  EXPECT_EQ(InvertShifted(table.data(), 42, 3), 0);
}

}  // namespace
}  // namespace kelvo
