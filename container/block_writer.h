#pragma once
// BlockWriter: the run's target, a byte or a block at a time, into WriteBuffer, written 65535
// bytes at a time.

#include <cstdint>
#include <functional>
#include <span>

#include "container/block_buffer.h"
#include "platform/os/byte_stream.h"

namespace kelvo {

class BlockWriter {
 public:
  // The file and buffer must outlive the writer. `on_failure` is called once, as soon as a
  // block could not be written (the runs say so while their dialog still shows).
  BlockWriter(ByteSink& file, BlockSpan buffer, std::function<void()> on_failure);

  // Writes the buffer whenever it is full. A failed write turns the run into an aborted one:
  // the output is gone, later bytes are dropped.
  void WriteByte(uint8_t byte);
  // Room for at most `max` next bytes in the buffer, at least one: fill it, then Commit what
  // was filled, before any other call.
  std::span<uint8_t> Room(size_t max);
  void Commit(size_t length);
  // Writes the bytes still waiting, unless the run was aborted.
  void FinishWrite(bool aborted);

  bool failed() const { return failed_; }

 private:
  void WriteBlock(size_t length);

  ByteSink& file_;
  BlockSpan buffer_;
  std::function<void()> on_failure_;
  size_t write_position_ = 0;  // bytes waiting in the buffer
  bool failed_ = false;
};

}  // namespace kelvo
