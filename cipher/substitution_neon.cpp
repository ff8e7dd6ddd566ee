// The ARM64 block kernels. Advanced SIMD is part of every ARM64 processor, so nothing is asked.

#include "cipher/substitution_kernels.h"

#if defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace kelvo {

#if defined(__aarch64__)
namespace {

// A 256-entry byte table as four 64-byte quarters. tbl gives 0 for an index past its quarter
// and tbx keeps the byte there, so each quarter in turn fills in the indices it holds.
struct NeonTable {
  uint8x16x4_t quarter[4];
};

NeonTable LoadNeonTable(const uint8_t* table256) {
  return {{vld1q_u8_x4(table256), vld1q_u8_x4(table256 + 64), vld1q_u8_x4(table256 + 128),
           vld1q_u8_x4(table256 + 192)}};
}

uint8x16_t Lookup(const NeonTable& t, uint8x16_t index) {
  const uint8x16_t quarter_size = vdupq_n_u8(64);
  uint8x16_t result = vqtbl4q_u8(t.quarter[0], index);
  for (int q = 1; q < 4; ++q) {
    index = vsubq_u8(index, quarter_size);
    result = vqtbx4q_u8(result, t.quarter[q], index);
  }
  return result;
}

template <bool kEncipher>
uint32_t TransformNeon(const uint8_t* table, const uint8_t* in, const uint8_t* offsets,
                       uint8_t* out, size_t n, uint32_t sum) {
  const NeonTable lookup = LoadNeonTable(kEncipher ? table + 256 : table);
  uint32x4_t sums = vdupq_n_u32(0);  // wrapping, as the sum does
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const uint8x16_t bytes = vld1q_u8(in + i);
    const uint8x16_t offset = vld1q_u8(offsets + i);
    const uint8x16_t plain = kEncipher ? bytes : vsubq_u8(Lookup(lookup, bytes), offset);
    const uint8x16_t result = kEncipher ? Lookup(lookup, vaddq_u8(bytes, offset)) : plain;
    vst1q_u8(out + i, result);
    sums = vpadalq_u16(sums, vpaddlq_u8(plain));
  }
  sum += vaddvq_u32(sums);
  const BlockKernel rest = kEncipher ? EncipherPortable : DecipherPortable;
  return rest(table, in + i, offsets + i, out + i, n - i, sum);
}

}  // namespace

std::optional<BlockKernels> NeonKernels() {
  return BlockKernels{"neon", TransformNeon<true>, TransformNeon<false>};
}
#else
std::optional<BlockKernels> NeonKernels() { return std::nullopt; }
#endif

}  // namespace kelvo
