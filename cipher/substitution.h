#pragma once
// The byte transforms once the offset of a step is known. Shared by the step-by-step engine and
// the block paths, so both compute the same bytes.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvo {

// SubstitutionTable[(plain + offset) mod 256]; the table is the 512-byte cipher table.
inline uint8_t SubstituteShifted(const uint8_t* table, int plain, int offset) {
  int shifted = plain + offset;
  if (shifted > 255) shifted -= 256;
  return table[256 + shifted];
}

// (InverseTable[cipher] - offset) mod 256. The old programs did this in reals; every value is a
// small integer there, exact in both environments, so integers give the same bytes.
inline uint8_t InvertShifted(const uint8_t* table, int cipher, int offset) {
  int plain = table[cipher] - offset;
  if (plain < 0) plain += 256;
  return static_cast<uint8_t>(plain);
}

// A block form over n bytes, one offset per byte: `in` to `out`, which may be the same bytes.
// It returns the 32-bit sum of the plain bytes (wrapping), added to `sum`.
using BlockKernel = uint32_t (*)(const uint8_t* table, const uint8_t* in, const uint8_t* offsets,
                                 uint8_t* out, size_t n, uint32_t sum);

uint32_t EncipherBlock(const uint8_t* table, const uint8_t* plain, const uint8_t* offsets,
                       uint8_t* cipher, size_t n, uint32_t sum);
uint32_t DecipherBlock(const uint8_t* table, const uint8_t* cipher, const uint8_t* offsets,
                       uint8_t* plain, size_t n, uint32_t sum);

// Both directions in the instructions of one kind of processor.
struct BlockKernels {
  const char* name;
  BlockKernel encipher;
  BlockKernel decipher;
};

// Every pair this processor can run: the portable one first, the one the block forms use last.
std::span<const BlockKernels> UsableBlockKernels();

}  // namespace kelvo
