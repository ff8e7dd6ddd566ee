/*
 * Moves a run's payload from reader to writer, in blocks that never cross the next progress
 * report, until the length is done, a stop is asked for or either side fails.
 */
#include "container/runs/payload_blocks.h"

#include <algorithm>

namespace kelvo {

PayloadEnd TransformPayload(
    BlockReader& in, BlockWriter& out, int64_t run_length, WorkProgress& progress,
    const std::function<void(std::span<const uint8_t>, std::span<uint8_t>)>& transform) {
  for (int64_t count = 0; count < run_length;) {
    // For a run of 1000 with a next report at 300, the first round asks for at most 300 bytes.
    const int64_t report = std::min(run_length, progress.NextReport(count));
    const std::span<uint8_t> room = out.Room(static_cast<size_t>(report - count));
    const std::span<const uint8_t> block = in.Take(room.size());
    // A refill that failed ends the run before its bytes count.
    if (in.failure() || block.empty()) return PayloadEnd::kFailed;
    transform(block, room.first(block.size()));
    out.Commit(block.size());
    count += static_cast<int64_t>(block.size());
    // A block shorter than asked goes round again unreported. A stop is returned ahead of a write
    // failure, even after the last byte.
    if (count == report) {
      progress.ProgressTo(count);
      if (progress.StopRequested()) return PayloadEnd::kStopped;
    }
    if (out.failed()) return PayloadEnd::kFailed;
  }
  return PayloadEnd::kDone;
}

}  // namespace kelvo
