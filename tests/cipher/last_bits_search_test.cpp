#include "cipher/last_bits_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cipher/cipher_test_support.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

using testing::Bytes;
using x87::LastBitsBase;

std::pair<RawState, RawState> Raw(const ModelStarts& starts) {
  return {RawStateOf<X87ModelArithmetic>(starts.shuffle),
          RawStateOf<X87ModelArithmetic>(starts.offset)};
}

std::vector<LastBitsBase> BasesHere() {
  if (!NativeX87Available()) return {LastBitsBase::kCorrectlyRounded};
  return {LastBitsBase::kNative, LastBitsBase::kCorrectlyRounded};
}

TEST(LastBitsSearchTest, FindsTheStartsOfAnotherProcessorsTangentFromEitherBase) {
  const auto password = Bytes(testing::kIntelTangentPassword);
  const auto intel = testing::IntelTangentStarts();
  ASSERT_TRUE(intel);
  for (const LastBitsBase base : BasesHere()) {
    SCOPED_TRACE(base == LastBitsBase::kNative ? "native" : "correctly rounded");
    x87::TranscendentalCalls calls;
    const auto own = MixWithLastBits(password, calls, base, {});
    ASSERT_TRUE(own);
    const std::vector<ModelStarts> others = OtherLastBitsStarts(password, base, 63);
    ASSERT_LE(others.size(), 63u);

    std::vector<std::pair<RawState, RawState>> seen = {Raw(*own)};
    for (const ModelStarts& starts : others) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), Raw(starts)), 0) << "repeated or own";
      seen.push_back(Raw(starts));
    }
    EXPECT_NE(std::find(seen.begin() + 1, seen.end(), Raw(*intel)), seen.end());
  }
}

TEST(LastBitsSearchTest, TheCorrectlyRoundedStartsComeRightAfterTheUnitsOwn) {
  if (!NativeX87Available()) GTEST_SKIP() << "no x87 unit here";
  const auto password = Bytes(testing::kIntelTangentPassword);
  x87::TranscendentalCalls calls;
  const auto native = MixWithLastBits(password, calls, LastBitsBase::kNative, {});
  const auto rounded = MixWithLastBits(password, calls, LastBitsBase::kCorrectlyRounded, {});
  ASSERT_TRUE(native && rounded);
  const std::vector<ModelStarts> others = OtherLastBitsStarts(password, LastBitsBase::kNative, 63);
  if (Raw(*native) == Raw(*rounded)) GTEST_SKIP() << "this unit rounds this password correctly";
  ASSERT_FALSE(others.empty());
  EXPECT_EQ(Raw(others.front()), Raw(*rounded));
}

#if defined(__x86_64__) || defined(__i386__)
TEST(LastBitsSearchTest, TheModelSteeredByTheUnitIsTheUnitsOwnSchedule) {
  if (!NativeX87Available()) GTEST_SKIP() << "no x87 unit here";
  // The steered model with the unit's own results is the unit's own key schedule.
  for (const char* password : {"Kelvo", "Geheim 1", "x"}) {
    x87::TranscendentalCalls calls;
    const auto steered = MixWithLastBits(Bytes(password), calls, LastBitsBase::kNative, {});
    const auto native = MixPassword<X87Arithmetic>(Bytes(password));
    ASSERT_TRUE(steered && native);
    EXPECT_EQ(x87::ToNative(steered->shuffle), native->shuffle) << password;
    EXPECT_EQ(x87::ToNative(steered->offset), native->offset) << password;
  }
}
#endif

}  // namespace
}  // namespace kelvo
