#include "cipher/substitution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// A cipher table as the key schedule leaves it: a shuffled substitution and its inverse.
std::vector<uint8_t> ShuffledTable(std::mt19937& random) {
  std::vector<uint8_t> table(512);
  std::iota(table.begin() + 256, table.end(), 0);
  std::shuffle(table.begin() + 256, table.end(), random);
  for (int i = 0; i < 256; ++i) table[table[256 + i]] = static_cast<uint8_t>(i);
  return table;
}

// The block kernels (vector paths where the processor has them) against the byte transforms.
TEST(SubstitutionBlocks, AgreeWithByteTransformsForEveryLength) {
  std::mt19937 random(7);
  const std::vector<uint8_t> table = ShuffledTable(random);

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

// Every kernel this processor runs, on every pair of a byte and an offset: byte i % 256 with
// offset i / 256, so each lane of a vector meets every index of the table both ways. Started
// off the vectors' alignment and ended inside one, so the portable rest takes part; once apart
// and once in place, as the stream passes run them.
TEST(SubstitutionBlocks, EveryKernelMatchesTheByteTransformsOnEveryByteAndOffset) {
  std::mt19937 random(11);
  const std::vector<uint8_t> table = ShuffledTable(random);
  std::vector<uint8_t> plain(65536), offsets(65536);
  for (size_t i = 0; i < plain.size(); ++i) {
    plain[i] = static_cast<uint8_t>(i);
    offsets[i] = static_cast<uint8_t>(i >> 8);
  }
  std::vector<uint8_t> expected(plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    expected[i] = SubstituteShifted(table.data(), plain[i], offsets[i]);
  }
  struct Slice {
    size_t start, length;
  };
  for (const BlockKernels& kernels : UsableBlockKernels()) {
    for (const Slice slice : {Slice{0, 65536}, Slice{3, 65536 - 3 - 5}}) {
      for (const bool in_place : {false, true}) {
        SCOPED_TRACE(std::string(kernels.name) + " from " + std::to_string(slice.start) +
                     (in_place ? ", in place" : ""));
        const auto first = static_cast<std::ptrdiff_t>(slice.start);
        const auto last = static_cast<std::ptrdiff_t>(slice.start + slice.length);
        const std::vector<uint8_t> in(plain.begin() + first, plain.begin() + last);
        const uint8_t* offset = offsets.data() + slice.start;
        const uint32_t expected_sum = std::accumulate(in.begin(), in.end(), uint32_t{7});

        std::vector<uint8_t> cipher = in_place ? in : std::vector<uint8_t>(in.size());
        const uint8_t* cipher_in = in_place ? cipher.data() : in.data();
        EXPECT_EQ(kernels.encipher(table.data(), cipher_in, offset, cipher.data(), in.size(), 7),
                  expected_sum);
        ASSERT_TRUE(std::equal(cipher.begin(), cipher.end(), expected.begin() + first));

        std::vector<uint8_t> back = in_place ? cipher : std::vector<uint8_t>(in.size());
        const uint8_t* back_in = in_place ? back.data() : cipher.data();
        EXPECT_EQ(kernels.decipher(table.data(), back_in, offset, back.data(), in.size(), 7),
                  expected_sum);
        EXPECT_EQ(back, in);
      }
    }
  }
}

}  // namespace
}  // namespace kelvo
