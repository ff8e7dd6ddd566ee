#pragma once
// A block kernel fed with a run's offsets, however the stream cuts them.

#include <span>

#include "cipher/replay/offset_stream.h"
#include "cipher/substitution.h"

namespace kelvo {

// Transforms all of `in` into `out` (of its size, or the same bytes); returns the plain sum
// continued from `sum`.
inline uint32_t TransformWithOffsets(BlockKernel transform, OffsetSource& offsets,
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
