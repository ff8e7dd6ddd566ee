#include "container/block_reader.h"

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

uint8_t BlockReader::ReadByte() {
  if (read_position_ > buffer_end_) return 0;  // past the end: nothing left to refill
  const uint8_t byte = failure_ ? 0 : buffer_[static_cast<size_t>(read_position_)];
  ++read_position_;
  if (read_position_ > buffer_end_ && (full_blocks_ > 0 || tail_length_ > 0)) RefillReadBuffer();
  return byte;
}

}  // namespace kelvo
