/*
 * Runs the byte substitution over whole blocks with the last usable kernel pair in a slowest-first
 * list. The first block call builds that list and keeps its choice; later calls reuse it. The
 * portable loops also finish the tails of vector kernels, so both must agree on bytes and sum.
 */
#include "cipher/substitution.h"

#include <vector>

#include "cipher/substitution_kernels.h"

namespace kelvo {

uint32_t EncipherPortable(const uint8_t* table, const uint8_t* plain, const uint8_t* offsets,
                          uint8_t* cipher, size_t n, uint32_t sum) {
  const uint8_t* substitution = table + 256;
  for (size_t i = 0; i < n; ++i) {
    // Read before the store, since cipher may be the same buffer as plain; the sum needs the plain
    // byte.
    const uint8_t byte = plain[i];
    // The cast wraps mod 256: 200 + 100 = 300 looks up entry 44.
    cipher[i] = substitution[static_cast<uint8_t>(byte + offsets[i])];
    sum += byte;
  }
  return sum;
}

uint32_t DecipherPortable(const uint8_t* table, const uint8_t* cipher, const uint8_t* offsets,
                          uint8_t* plain, size_t n, uint32_t sum) {
  for (size_t i = 0; i < n; ++i) {
    // Wraps below zero too: entry 10 with offset 20 gives 246.
    const auto byte = static_cast<uint8_t>(table[cipher[i]] - offsets[i]);
    plain[i] = byte;
    sum += byte;
  }
  return sum;
}

namespace {

// Slowest first: the last is the one in use.
std::vector<BlockKernels> FindUsableKernels() {
  // Needs no processor check, so the list is never empty and back() is valid.
  std::vector<BlockKernels> usable = {{"portable", EncipherPortable, DecipherPortable}};
  for (const std::optional<BlockKernels>& kernels :
       {NeonKernels(), Avx2Kernels(), Vbmi512Kernels()}) {
    if (kernels) usable.push_back(*kernels);
  }
  return usable;
}

const BlockKernels& SelectedKernels() {
  static const BlockKernels selected = UsableBlockKernels().back();
  return selected;
}

}  // namespace

std::span<const BlockKernels> UsableBlockKernels() {
  static const std::vector<BlockKernels> usable = FindUsableKernels();
  return usable;
}

uint32_t EncipherBlock(const uint8_t* table, const uint8_t* plain, const uint8_t* offsets,
                       uint8_t* cipher, size_t n, uint32_t sum) {
  return SelectedKernels().encipher(table, plain, offsets, cipher, n, sum);
}

uint32_t DecipherBlock(const uint8_t* table, const uint8_t* cipher, const uint8_t* offsets,
                       uint8_t* plain, size_t n, uint32_t sum) {
  return SelectedKernels().decipher(table, cipher, offsets, plain, n, sum);
}

}  // namespace kelvo
