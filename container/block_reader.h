#pragma once
// BlockReader: the run's source, a byte or a block at a time, from ReadBuffer refilled 65535
// bytes at a time.

#include <cstdint>
#include <optional>
#include <span>

#include "container/block_buffer.h"
#include "platform/os/byte_stream.h"
#include "platform/os/outcome.h"

namespace kelvo {

class BlockReader {
 public:
  // `file` holds `length` bytes; it and the buffer must outlive the reader. Loads the first
  // block.
  BlockReader(ByteSource& file, uint64_t length, BlockSpan buffer);

  // The next byte. After the end, or once a read failed, it is 0 (only a file shorter than a
  // container header is read that far).
  uint8_t ReadByte();
  // The next bytes, at most `max` and at least one while any are left: a view into the buffer,
  // valid until the next call. Once a read failed they are worth nothing; the run ends.
  std::span<const uint8_t> Take(size_t max);

  // The first read that failed; the run then ends with a message.
  const std::optional<Failure>& failure() const { return failure_; }

 private:
  void RefillReadBuffer();
  void RefillIfUsedUp();

  ByteSource& file_;
  BlockSpan buffer_;
  uint64_t full_blocks_;                       // whole blocks not yet read
  uint64_t tail_length_;                       // the final partial block, not yet read
  int64_t buffer_end_ = kBlockBufferSize - 1;  // index of the last valid byte, -1 when none
  int64_t read_position_ = 0;                  // bytes taken since the last refill
  std::optional<Failure> failure_;
};

}  // namespace kelvo
