#include "container/block_reader.h"

#include <algorithm>

namespace kelvo {

BlockReader::BlockReader(ByteSource& file, uint64_t length, BlockSpan buffer)
    : file_(file),
      buffer_(buffer),
      full_blocks_(length / kBlockBufferSize),
      tail_length_(length % kBlockBufferSize) {
  RefillReadBuffer();
}

void BlockReader::RefillReadBuffer() {
  size_t wanted = kBlockBufferSize;
  if (full_blocks_ > 0) {
    --full_blocks_;
  } else {
    wanted = static_cast<size_t>(tail_length_);
    buffer_end_ = static_cast<int64_t>(tail_length_) - 1;
    tail_length_ = 0;
  }
  read_position_ = 0;
  if (failure_ || wanted == 0) return;
  const Outcome<size_t> got = file_.Read(buffer_.first(wanted));
  if (!got) {
    failure_ = got.failure();
  } else if (*got < wanted) {
    failure_ = Failure{"the source became shorter while it was read"};
  }
}

// A byte read refills as soon as the buffer is used up, so a source that shrank shows at once;
// a block taken leaves the refill to the next call, since its view is into the buffer.
void BlockReader::RefillIfUsedUp() {
  if (read_position_ > buffer_end_ && (full_blocks_ > 0 || tail_length_ > 0)) RefillReadBuffer();
}

std::span<const uint8_t> BlockReader::Take(size_t max) {
  RefillIfUsedUp();
  const int64_t left = buffer_end_ + 1 - read_position_;
  const size_t count = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(max)));
  const std::span<const uint8_t> taken(buffer_.data() + read_position_, count);
  read_position_ += static_cast<int64_t>(count);
  return taken;
}

uint8_t BlockReader::ReadByte() {
  RefillIfUsedUp();
  if (read_position_ > buffer_end_) return 0;  // past the end: nothing left to refill
  const uint8_t byte = failure_ ? 0 : buffer_[static_cast<size_t>(read_position_)];
  ++read_position_;
  RefillIfUsedUp();
  return byte;
}

}  // namespace kelvo
