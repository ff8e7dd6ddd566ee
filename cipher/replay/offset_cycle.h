#pragma once

#include <cstdint>

namespace kelvo {

// Offsets from index `start` on repeat with `period`: offset start + period + i is offset
// start + i. `start` lies inside the cycle, not necessarily at its first index.
struct OffsetCycle {
  uint64_t start = 0;
  uint64_t period = 0;  // 0 while no repeat has been found

  friend bool operator==(const OffsetCycle&, const OffsetCycle&) = default;
};

}  // namespace kelvo
