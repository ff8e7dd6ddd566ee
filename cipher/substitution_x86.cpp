// The x86-64 block kernels: AVX2 and AVX-512 VBMI, each chosen only where the processor
// reports it.

#include "cipher/substitution_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelvo {

#if defined(__x86_64__)
namespace {

#define KELVO_AVX2 __attribute__((target("avx2")))

// pshufb looks up an index's low nibble in a 16-byte slice and gives 0 where the index's top
// bit is set. A half of the table is eight slices; step k looks up index - 16k, whose top bit
// is clear exactly for the steps k up to the index's own slice, so xor-ing the differences of
// neighbouring slices over the eight steps leaves that slice's byte. The upper half does the
// same with the top bit flipped, and the index's top bit picks the half: sixteen lookups in
// all, as few as 16-byte lookups of a 256-byte table can be.
struct Avx2Table {
  __m256i lower[8];  // slice k xor slice k - 1 (slice 0 itself), in both lanes
  __m256i upper[8];  // the same for slices 8 + k
};

KELVO_AVX2 Avx2Table LoadAvx2Table(const uint8_t* table256) {
  Avx2Table t;
  for (int half = 0; half < 2; ++half) {
    __m128i previous = _mm_setzero_si128();
    for (int k = 0; k < 8; ++k) {
      const __m128i slice =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(table256 + 128 * half + 16 * k));
      (half == 0 ? t.lower : t.upper)[k] =
          _mm256_broadcastsi128_si256(_mm_xor_si128(slice, previous));
      previous = slice;
    }
  }
  return t;
}

KELVO_AVX2 __m256i Lookup(const Avx2Table& t, __m256i index) {
  const __m256i sixteen = _mm256_set1_epi8(16);
  __m256i lower_index = index;
  __m256i upper_index = _mm256_xor_si256(index, _mm256_set1_epi8(static_cast<char>(0x80)));
  __m256i lower = _mm256_shuffle_epi8(t.lower[0], lower_index);
  __m256i upper = _mm256_shuffle_epi8(t.upper[0], upper_index);
  for (int k = 1; k < 8; ++k) {
    lower_index = _mm256_sub_epi8(lower_index, sixteen);
    upper_index = _mm256_sub_epi8(upper_index, sixteen);
    lower = _mm256_xor_si256(lower, _mm256_shuffle_epi8(t.lower[k], lower_index));
    upper = _mm256_xor_si256(upper, _mm256_shuffle_epi8(t.upper[k], upper_index));
  }
  return _mm256_blendv_epi8(lower, upper, index);
}

KELVO_AVX2 uint32_t HorizontalSum(__m256i sums) {
  alignas(32) uint64_t lanes[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), sums);
  return static_cast<uint32_t>(lanes[0] + lanes[1] + lanes[2] + lanes[3]);
}

KELVO_AVX2 __m256i Load32(const uint8_t* bytes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
}

// Both directions in one loop: the plain bytes are summed either way.
template <bool kEncipher>
KELVO_AVX2 uint32_t TransformAvx2(const uint8_t* table, const uint8_t* in, const uint8_t* offsets,
                                  uint8_t* out, size_t n, uint32_t sum) {
  const Avx2Table lookup = LoadAvx2Table(kEncipher ? table + 256 : table);
  __m256i sums = _mm256_setzero_si256();
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i bytes = Load32(in + i);
    const __m256i offset = Load32(offsets + i);
    const __m256i plain = kEncipher ? bytes : _mm256_sub_epi8(Lookup(lookup, bytes), offset);
    const __m256i result = kEncipher ? Lookup(lookup, _mm256_add_epi8(bytes, offset)) : plain;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
    sums = _mm256_add_epi64(sums, _mm256_sad_epu8(plain, _mm256_setzero_si256()));
  }
  sum += HorizontalSum(sums);
  const BlockKernel rest = kEncipher ? EncipherPortable : DecipherPortable;
  return rest(table, in + i, offsets + i, out + i, n - i, sum);
}

#define KELVO_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// A 256-entry byte table as four 64-byte registers; two two-source permutes cover the halves
// and the index's top bit picks between them.
struct VbmiTable {
  __m512i quarter[4];
};

KELVO_VBMI VbmiTable LoadVbmiTable(const uint8_t* table256) {
  return {{_mm512_loadu_si512(table256), _mm512_loadu_si512(table256 + 64),
           _mm512_loadu_si512(table256 + 128), _mm512_loadu_si512(table256 + 192)}};
}

KELVO_VBMI __m512i Lookup(const VbmiTable& t, __m512i index) {
  const __m512i low = _mm512_permutex2var_epi8(t.quarter[0], index, t.quarter[1]);
  const __m512i high = _mm512_permutex2var_epi8(t.quarter[2], index, t.quarter[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

KELVO_VBMI uint32_t HorizontalSum(__m512i sums) {
  alignas(64) uint64_t lanes[8];
  _mm512_store_si512(lanes, sums);
  uint64_t total = 0;
  for (const uint64_t lane : lanes) total += lane;
  return static_cast<uint32_t>(total);
}

template <bool kEncipher>
KELVO_VBMI uint32_t TransformVbmi(const uint8_t* table, const uint8_t* in, const uint8_t* offsets,
                                  uint8_t* out, size_t n, uint32_t sum) {
  const VbmiTable lookup = LoadVbmiTable(kEncipher ? table + 256 : table);
  __m512i sums = _mm512_setzero_si512();
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i bytes = _mm512_loadu_si512(in + i);
    const __m512i offset = _mm512_loadu_si512(offsets + i);
    const __m512i plain = kEncipher ? bytes : _mm512_sub_epi8(Lookup(lookup, bytes), offset);
    const __m512i result = kEncipher ? Lookup(lookup, _mm512_add_epi8(bytes, offset)) : plain;
    _mm512_storeu_si512(out + i, result);
    sums = _mm512_add_epi64(sums, _mm512_sad_epu8(plain, _mm512_setzero_si512()));
  }
  sum += HorizontalSum(sums);
  const BlockKernel rest = kEncipher ? EncipherPortable : DecipherPortable;
  return rest(table, in + i, offsets + i, out + i, n - i, sum);
}

}  // namespace

std::optional<BlockKernels> Avx2Kernels() {
  if (!__builtin_cpu_supports("avx2")) return std::nullopt;
  return BlockKernels{"avx2", TransformAvx2<true>, TransformAvx2<false>};
}

std::optional<BlockKernels> Vbmi512Kernels() {
  if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx512bw") ||
      !__builtin_cpu_supports("avx512vbmi")) {
    return std::nullopt;
  }
  return BlockKernels{"avx512vbmi", TransformVbmi<true>, TransformVbmi<false>};
}
#else
std::optional<BlockKernels> Avx2Kernels() { return std::nullopt; }
std::optional<BlockKernels> Vbmi512Kernels() { return std::nullopt; }
#endif

}  // namespace kelvo
