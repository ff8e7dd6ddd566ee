#pragma once
// A run's payload a block at a time. Each block ends where the progress wants to hear of it,
// so the bar, the looks at the keyboard and a stop come at the very bytes they would come at
// byte by byte.

#include <cstdint>
#include <functional>
#include <span>

#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/runs/work_progress.h"

namespace kelvo {

enum class PayloadEnd { kDone, kStopped, kFailed };  // kFailed: a read or a block write

// `run_length` bytes from `in` to `out`, each block through `transform` (into a span of its size).
PayloadEnd TransformPayload(
    BlockReader& in, BlockWriter& out, int64_t run_length, WorkProgress& progress,
    const std::function<void(std::span<const uint8_t>, std::span<uint8_t>)>& transform);

}  // namespace kelvo
