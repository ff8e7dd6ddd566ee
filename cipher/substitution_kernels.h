#pragma once
// The block kernels of each instruction set, chosen among in substitution.cpp. The vector
// kernels hand the bytes after their last whole vector to the portable ones.

#include <optional>

#include "cipher/substitution.h"

namespace kelvo {

uint32_t EncipherPortable(const uint8_t* table, const uint8_t* plain, const uint8_t* offsets,
                          uint8_t* cipher, size_t n, uint32_t sum);
uint32_t DecipherPortable(const uint8_t* table, const uint8_t* cipher, const uint8_t* offsets,
                          uint8_t* plain, size_t n, uint32_t sum);

// Each is nullopt where this processor lacks the instructions (or the build has no such kernel).
std::optional<BlockKernels> Avx2Kernels();     // x86-64 with AVX2
std::optional<BlockKernels> Vbmi512Kernels();  // x86-64 with AVX-512 VBMI
std::optional<BlockKernels> NeonKernels();     // ARM64

}  // namespace kelvo
