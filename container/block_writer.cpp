/*
 * Gathers output in the caller's buffer and hands it to the sink in full blocks; FinishWrite sends
 * the shorter rest, and after one failed write later blocks are dropped.
 */
#include "container/block_writer.h"

#include <algorithm>
#include <utility>

namespace kelvo {

BlockWriter::BlockWriter(ByteSink& file, BlockSpan buffer, std::function<void()> on_failure)
    : file_(file), buffer_(buffer), on_failure_(std::move(on_failure)) {}

void BlockWriter::WriteByte(uint8_t byte) {
  buffer_[write_position_++] = byte;
  if (write_position_ == kBlockBufferSize) WriteBlock(kBlockBufferSize);
}

// A full buffer is written at once, so some room is left here: with 65530 bytes waiting, a max of
// 100 yields 5.
std::span<uint8_t> BlockWriter::Room(size_t max) {
  return buffer_.subspan(write_position_, std::min(max, kBlockBufferSize - write_position_));
}

void BlockWriter::Commit(size_t length) {
  write_position_ += length;
  if (write_position_ == kBlockBufferSize) WriteBlock(kBlockBufferSize);
}

void BlockWriter::FinishWrite(bool aborted) {
  if (!aborted) WriteBlock(write_position_);
}

void BlockWriter::WriteBlock(size_t length) {
  // Reset even after a failure, so dropped bytes still find room in the buffer.
  write_position_ = 0;
  // The sink discards the output on a failure, so nothing later can be written.
  if (failed_ || length == 0) return;
  if (!file_.Write(buffer_.first(length))) {
    failed_ = true;
    on_failure_();
  }
}

}  // namespace kelvo
