#pragma once
// A block kernel fed with a run's offsets, however the stream cuts them.

#include <span>

#include "cipher/replay/offset_stream.h"
#include "cipher/substitution.h"

namespace kelvo {

using BlockTransform = uint32_t (*)(const uint8_t* table, const uint8_t* in, const uint8_t* offsets,
                                    uint8_t* out, size_t n, uint32_t sum);

// Transforms all of `in` into `out` (same size); returns the plain sum continued from `sum`.
inline uint32_t TransformWithOffsets(BlockTransform transform, OffsetSource& offsets,
                                     const uint8_t* table, std::span<const uint8_t> in,
                                     std::span<uint8_t> out, uint32_t sum) {
  for (size_t done = 0; done < in.size();) {
    const std::span<const uint8_t> view = offsets.Take(in.size() - done);
    sum = transform(table, in.data() + done, view.data(), out.data() + done, view.size(), sum);
    done += view.size();
  }
  return sum;
}

}  // namespace kelvo
