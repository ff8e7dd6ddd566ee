#pragma once
// The memory a recording keeps its offsets in: chunks allocated as the recording grows, never
// moved, so a view handed out stays valid while the chunks live.

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class OffsetChunks {
 public:
  static constexpr size_t kChunkSize = size_t{1} << 20;

  // Room for `limit` bytes rounded down to whole chunks.
  explicit OffsetChunks(uint64_t limit) : chunks_(limit / kChunkSize) {}

  uint64_t capacity() const { return chunks_.size() * kChunkSize; }

  // Allocates the chunks that hold offsets [0, end), end <= capacity(). Only the thread that
  // records calls it; readers touch a chunk only once offsets in it were published after this.
  void Reserve(uint64_t end) {
    for (; reserved_ < end; reserved_ += kChunkSize) {
      chunks_[reserved_ / kChunkSize] = std::make_unique_for_overwrite<uint8_t[]>(kChunkSize);
    }
  }

  uint8_t* At(uint64_t index) const {
    return chunks_[index / kChunkSize].get() + index % kChunkSize;
  }

  // The end of the chunk holding `index`.
  static uint64_t ChunkEnd(uint64_t index) { return (index / kChunkSize + 1) * kChunkSize; }

 private:
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;  // sized once: never reallocated
  uint64_t reserved_ = 0;                           // chunks [0, reserved_) are allocated
};

}  // namespace kelvo
