#pragma once
// BlockWriter: the run's target, one byte at a time, into WriteBuffer, written 65535 bytes at a
// time.

#include <cstdint>

#include "container/block_buffer.h"
#include "container/run_screen.h"
#include "platform/os/byte_stream.h"

namespace kelvo {

class BlockWriter {
 public:
  // The file, buffer and screen must outlive the writer.
  BlockWriter(ByteSink& file, BlockSpan buffer, RunScreen& screen);

  // Writes the buffer whenever it is full. A failed write shows "Fehler beim Schreiben" once
  // and turns the run into an aborted one: the output is gone, later bytes are dropped.
  void WriteByte(uint8_t byte);
  // Writes the bytes still waiting, unless the run was aborted.
  void FinishWrite(bool aborted);

  bool failed() const { return failed_; }

 private:
  void WriteBlock(size_t length);

  ByteSink& file_;
  BlockSpan buffer_;
  RunScreen& screen_;
  size_t write_position_ = 0;  // bytes waiting in the buffer
  bool failed_ = false;
};

}  // namespace kelvo
