#include "cipher/substitution.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <vector>

namespace kelvo {
namespace {

// The block kernels (vector paths where the processor has them) against the byte transforms.
TEST(SubstitutionBlocks, AgreeWithByteTransformsForEveryLength) {
  std::mt19937 random(7);
  std::vector<uint8_t> table(512);
  std::iota(table.begin() + 256, table.end(), 0);
  std::shuffle(table.begin() + 256, table.end(), random);
  for (int i = 0; i < 256; ++i) table[table[256 + i]] = static_cast<uint8_t>(i);

  for (size_t n : {0, 1, 63, 64, 65, 127, 128, 1000, 4099}) {
    std::vector<uint8_t> plain(n), offsets(n), cipher(n), back(n);
    for (size_t i = 0; i < n; ++i) {
      plain[i] = static_cast<uint8_t>(random());
      offsets[i] = static_cast<uint8_t>(random());
    }
    const uint32_t start = 0xFFFFFF00u;  // the sum wraps
    const uint32_t sum =
        EncipherBlock(table.data(), plain.data(), offsets.data(), cipher.data(), n, start);
    uint32_t expected_sum = start;
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(cipher[i], SubstituteShifted(table.data(), plain[i], offsets[i])) << n << ":" << i;
      expected_sum += plain[i];
    }
    EXPECT_EQ(sum, expected_sum) << n;
    EXPECT_EQ(DecipherBlock(table.data(), cipher.data(), offsets.data(), back.data(), n, start),
              expected_sum);
    EXPECT_EQ(back, plain) << n;
  }
}

}  // namespace
}  // namespace kelvo
