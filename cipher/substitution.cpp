#include "cipher/substitution.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelvo {
namespace {

using BlockKernel = uint32_t (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, size_t,
                                 uint32_t);

uint32_t EncipherPortable(const uint8_t* table, const uint8_t* plain, const uint8_t* offsets,
                          uint8_t* cipher, size_t n, uint32_t sum) {
  const uint8_t* substitution = table + 256;
  for (size_t i = 0; i < n; ++i) {
    cipher[i] = substitution[static_cast<uint8_t>(plain[i] + offsets[i])];
    sum += plain[i];
  }
  return sum;
}

uint32_t DecipherPortable(const uint8_t* table, const uint8_t* cipher, const uint8_t* offsets,
                          uint8_t* plain, size_t n, uint32_t sum) {
  for (size_t i = 0; i < n; ++i) {
    plain[i] = static_cast<uint8_t>(table[cipher[i]] - offsets[i]);
    sum += plain[i];
  }
  return sum;
}

#if defined(__x86_64__)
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

KELVO_VBMI uint32_t EncipherVbmi(const uint8_t* table, const uint8_t* plain, const uint8_t* offsets,
                                 uint8_t* cipher, size_t n, uint32_t sum) {
  const VbmiTable substitution = LoadVbmiTable(table + 256);
  __m512i sums = _mm512_setzero_si512();
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i p = _mm512_loadu_si512(plain + i);
    const __m512i index = _mm512_add_epi8(p, _mm512_loadu_si512(offsets + i));
    _mm512_storeu_si512(cipher + i, Lookup(substitution, index));
    sums = _mm512_add_epi64(sums, _mm512_sad_epu8(p, _mm512_setzero_si512()));
  }
  sum += HorizontalSum(sums);
  return EncipherPortable(table, plain + i, offsets + i, cipher + i, n - i, sum);
}

KELVO_VBMI uint32_t DecipherVbmi(const uint8_t* table, const uint8_t* cipher,
                                 const uint8_t* offsets, uint8_t* plain, size_t n, uint32_t sum) {
  const VbmiTable inverse = LoadVbmiTable(table);
  __m512i sums = _mm512_setzero_si512();
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m512i shifted = Lookup(inverse, _mm512_loadu_si512(cipher + i));
    const __m512i p = _mm512_sub_epi8(shifted, _mm512_loadu_si512(offsets + i));
    _mm512_storeu_si512(plain + i, p);
    sums = _mm512_add_epi64(sums, _mm512_sad_epu8(p, _mm512_setzero_si512()));
  }
  sum += HorizontalSum(sums);
  return DecipherPortable(table, cipher + i, offsets + i, plain + i, n - i, sum);
}

#define KELVO_AVX2 __attribute__((target("avx2")))

// A 256-entry byte table as sixteen 16-byte slices, each in both lanes: pshufb looks up the
// index's low nibble in every slice, and its high nibble picks the slice.
struct Avx2Table {
  __m256i slice[16];
};

KELVO_AVX2 Avx2Table LoadAvx2Table(const uint8_t* table256) {
  Avx2Table t;
  for (int k = 0; k < 16; ++k) {
    t.slice[k] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table256 + 16 * k)));
  }
  return t;
}

KELVO_AVX2 __m256i Lookup(const Avx2Table& t, __m256i index) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i low = _mm256_and_si256(index, nibble);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(index, 4), nibble);
  __m256i result = _mm256_setzero_si256();
  for (int k = 0; k < 16; ++k) {
    const __m256i picked = _mm256_cmpeq_epi8(high, _mm256_set1_epi8(static_cast<char>(k)));
    result =
        _mm256_or_si256(result, _mm256_and_si256(picked, _mm256_shuffle_epi8(t.slice[k], low)));
  }
  return result;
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

bool HasVbmi() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}
#endif

struct Kernels {
  BlockKernel encipher = EncipherPortable;
  BlockKernel decipher = DecipherPortable;
};

Kernels ChooseKernels() {
#if defined(__x86_64__)
  if (HasVbmi()) return {EncipherVbmi, DecipherVbmi};
  if (__builtin_cpu_supports("avx2")) return {TransformAvx2<true>, TransformAvx2<false>};
#endif
  return {};
}

const Kernels& SelectedKernels() {
  static const Kernels kernels = ChooseKernels();
  return kernels;
}

}  // namespace

uint32_t EncipherBlock(const uint8_t* table, const uint8_t* plain, const uint8_t* offsets,
                       uint8_t* cipher, size_t n, uint32_t sum) {
  return SelectedKernels().encipher(table, plain, offsets, cipher, n, sum);
}

uint32_t DecipherBlock(const uint8_t* table, const uint8_t* cipher, const uint8_t* offsets,
                       uint8_t* plain, size_t n, uint32_t sum) {
  return SelectedKernels().decipher(table, cipher, offsets, plain, n, sum);
}

}  // namespace kelvo
