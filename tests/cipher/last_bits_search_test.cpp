/*
 * Checks the search for the generator starts that a processor with different last bits in its
 * transcendental results would reach from the same password. Most tests compute the correctly
 * rounded starts with MixWithLastBits, hand them to the search as already tried, and look for a
 * known target in what comes back. Starts are mostly compared through RawStarts, as pairs of raw
 * states. Cases that need the native x87 unit are left out where there is none.
 */
#include "cipher/last_bits_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cipher/cipher_test_support.h"
#include "tests/cipher/hard_last_bits_cases.h"
#include "tests/container/other_processor_container.h"

namespace kelvo {
namespace {

using testing::Bytes;
using x87::LastBitsBase;

// Returns at most max candidates. An empty tried list excludes nothing, so the correctly rounded
// starts can then appear in the result.
std::vector<ModelStarts> SearchedStarts(std::span<const uint8_t> password, bool from_unit,
                                        std::span<const ModelStarts> tried, size_t max = 256) {
  // Made anew for each call, so one search cannot influence the next.
  x87::TranscendentalCalls calls;
  return OtherLastBitsStarts(password, calls, from_unit, tried, max);
}

TEST(LastBitsSearchTest, FindsAnotherProcessorsTangentWithAndWithoutAUnit) {
  const auto password = Bytes(testing::kIntelTangentPassword);
  const auto intel = testing::IntelTangentStarts();
  x87::TranscendentalCalls calls;
  const auto rounded = MixWithLastBits(password, calls, LastBitsBase::kCorrectlyRounded, {});
  // Both are optionals that are dereferenced below, so the test has to stop here if either is
  // empty.
  ASSERT_TRUE(intel && rounded);
  for (const bool from_unit : {false, true}) {
    // Skips this pass alone. GTEST_SKIP would end the whole test and mark it skipped, although the
    // pass without a unit runs on every machine.
    if (from_unit && !NativeX87Available()) continue;
    SCOPED_TRACE(from_unit ? "with this unit" : "without a unit");
    const std::vector<ModelStarts> tried = {*rounded};
    const std::vector<ModelStarts> found = SearchedStarts(password, from_unit, tried, 256);
    ASSERT_LE(found.size(), 256u);
    // Seeded with the tried pair, so the single count below catches both a repeated result and one
    // that was already tried.
    std::vector<std::pair<RawState, RawState>> seen = {RawStarts(*rounded)};
    for (const ModelStarts& starts : found) {
      EXPECT_EQ(std::count(seen.begin(), seen.end(), RawStarts(starts)), 0) << "repeated or tried";
      seen.push_back(RawStarts(starts));
    }
    // Starts after the seed entry, so the target counts only if the search itself returned it.
    EXPECT_NE(std::find(seen.begin() + 1, seen.end(), RawStarts(*intel)), seen.end());
  }
}

TEST(LastBitsSearchTest, FindsEveryHardCaseWithAndWithoutAUnit) {
  for (const testing::HardLastBitsCase& c : testing::HardLastBitsCases()) {
    SCOPED_TRACE(c.what);
    const auto password = Bytes(c.password);
    const auto target = testing::HardCaseStarts(c);
    x87::TranscendentalCalls calls;
    const auto rounded = MixWithLastBits(password, calls, LastBitsBase::kCorrectlyRounded, {});
    ASSERT_TRUE(target && rounded);
    // The rounded starts go in as tried below, so a target equal to them would say nothing about
    // the search.
    ASSERT_NE(RawStarts(*target), RawStarts(*rounded))
        << "the moves vanish: the case proves nothing";
    for (const bool from_unit : {false, true}) {
      if (from_unit && !NativeX87Available()) continue;
      const std::vector<ModelStarts> tried = {*rounded};
      const std::vector<ModelStarts> found = SearchedStarts(password, from_unit, tried);
      EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const ModelStarts& s) {
        return RawStarts(s) == RawStarts(*target);
      })) << (from_unit ? "with this unit" : "without a unit");
    }
  }
}

TEST(LastBitsSearchTest, TheIntelCaseIsTheIntelTangent) {
  // Relies on the order of the case table: the entry at index 1 must stay the one built from the
  // same tangent.
  const auto& intel = testing::HardLastBitsCases()[1];
  EXPECT_EQ(RawStarts(*testing::HardCaseStarts(intel)), RawStarts(*testing::IntelTangentStarts()));
}

TEST(LastBitsSearchTest, TheLikeliestComeFirst) {
  const auto password = Bytes(testing::kIntelTangentPassword);
  const auto intel = testing::IntelTangentStarts();
  ASSERT_TRUE(intel);
  // Runs without the unit, so the ranking checked here does not depend on the machine. Nothing is
  // tried, which lets the correctly rounded starts take first place.
  const std::vector<ModelStarts> found = SearchedStarts(password, false, {}, 256);
  ASSERT_FALSE(found.empty());
  x87::TranscendentalCalls calls;
  EXPECT_EQ(RawStarts(found.front()),
            RawStarts(*MixWithLastBits(password, calls, LastBitsBase::kCorrectlyRounded, {})))
      << "with nothing tried, the correctly rounded starts are the likeliest";
  const auto position = std::find_if(found.begin(), found.end(), [&](const ModelStarts& s) {
    return RawStarts(s) == RawStarts(*intel);
  });
  EXPECT_LT(position - found.begin(), 64);
}

TEST(LastBitsSearchTest, MoveProbabilityFallsWithTheDistanceFromTheMidpoint) {
  // Starting at 1 also requires the first probability to be strictly below certainty.
  double previous = 1;
  for (const double distance : {0.005, 0.015, 0.03, 0.07, 0.15, 0.3}) {
    const double p = MoveProbability(distance);
    EXPECT_GT(p, 0) << distance;
    EXPECT_LT(p, previous) << distance;
    previous = p;
  }
  EXPECT_EQ(MoveProbability(0.5), 0) << "a representable result is the same everywhere";
}

// An empty password and one of 256 bytes are lengths KeySchedule refuses too; the search answers
// them with an empty list.
TEST(LastBitsSearchTest, RefusedPasswordsHaveNoOtherStarts) {
  EXPECT_TRUE(SearchedStarts({}, false, {}).empty());
  const std::vector<uint8_t> too_long(256, 'a');
  EXPECT_TRUE(SearchedStarts(too_long, false, {}).empty());
}

#if defined(__x86_64__) || defined(__i386__)
TEST(LastBitsSearchTest, TheModelSteeredByTheUnitIsTheUnitsOwnSchedule) {
  // The preprocessor guard only settles that the code compiles for this architecture; whether the
  // unit can be used is known at run time.
  if (!NativeX87Available()) GTEST_SKIP() << "no x87 unit here";
  // The steered model with the unit's own results is the unit's own key schedule.
  for (const char* password : {"Kelvo", "Geheim 1", "x"}) {
    x87::TranscendentalCalls calls;
    // The empty last argument adds no moves, so the model takes the unit's results as they are.
    const auto steered = MixWithLastBits(Bytes(password), calls, LastBitsBase::kNative, {});
    const auto native = MixPassword<X87Arithmetic>(Bytes(password));
    ASSERT_TRUE(steered && native);
    // The steered starts are in the model's format and are converted to the unit's type first, so
    // this compares values rather than raw states.
    EXPECT_EQ(x87::ToNative(steered->shuffle), native->shuffle) << password;
    EXPECT_EQ(x87::ToNative(steered->offset), native->offset) << password;
  }
}
#endif

}  // namespace
}  // namespace kelvo
