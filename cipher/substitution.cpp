#include "cipher/substitution.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelvo {
namespace {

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

bool HasVbmi() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}
#endif

using BlockKernel = uint32_t (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, size_t,
                                 uint32_t);

struct Kernels {
  BlockKernel encipher = EncipherPortable;
  BlockKernel decipher = DecipherPortable;
};

Kernels ChooseKernels() {
#if defined(__x86_64__)
  if (HasVbmi()) return {EncipherVbmi, DecipherVbmi};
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
