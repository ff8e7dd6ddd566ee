#pragma once
// Drives a writer or reader over a stream's blocks, in constant memory. Each block is
// transformed where it was read and handed on from there: no payload byte is copied on the way.

#include <cstdint>
#include <memory>

#include "container/container_reader.h"
#include "container/container_writer.h"
#include "platform/os/byte_stream.h"

namespace kelvo {

inline constexpr size_t kStreamBlockSize = size_t{1} << 20;
// Room before each block for what goes out ahead of it: the container's header before the
// first, its trailer before the end, the bytes deciphering held back from the block before.
inline constexpr size_t kBlockHeadroom = 64;

// A stream's input in blocks lent to the caller, and its output.
class BlockStream {
 public:
  virtual ~BlockStream() = default;
  // The next bytes of the input, writable, with kBlockHeadroom writable bytes before them;
  // empty at the end. Each block lent is handed back through Pass before the next is asked for.
  virtual Outcome<std::span<uint8_t>> Next() = 0;
  // Writes `bytes`, which lie within the block lent last and its headroom (empty: nothing),
  // and ends the loan.
  virtual Status Pass(std::span<const uint8_t> bytes) = 0;
};

// A block buffer, not cleared: every byte handed on was read or written into it first.
struct StreamBuffer {
  StreamBuffer()
      : bytes(std::make_unique_for_overwrite<uint8_t[]>(kBlockHeadroom + kStreamBlockSize)) {}
  std::span<uint8_t> Block() const { return {bytes.get() + kBlockHeadroom, kStreamBlockSize}; }
  std::unique_ptr<uint8_t[]> bytes;
};

// Blocks read from a source and passed to a sink on the caller's thread, through one buffer.
class DirectBlocks final : public BlockStream {
 public:
  // Both must outlive the stream.
  DirectBlocks(ByteSource& in, ByteSink& out) : in_(in), out_(out) {}
  Outcome<std::span<uint8_t>> Next() override;
  Status Pass(std::span<const uint8_t> bytes) override;

 private:
  ByteSource& in_;
  ByteSink& out_;
  StreamBuffer buffer_;
};

// Writes the whole container of what the blocks hold; returns the payload length.
Outcome<uint64_t> WriteContainer(ContainerWriter& writer, BlockStream& blocks);
Outcome<uint64_t> WriteContainer(ContainerWriter& writer, ByteSource& plain, ByteSink& out);

struct PayloadResult {
  uint64_t length = 0;     // payload bytes deciphered into the sink
  bool truncated = false;  // the source ended before the trailer: no SumOk could be formed
};

// After the check bytes: deciphers everything but the trailer into the output, then checks
// the trailer (the reader's verdict has SumOk).
Outcome<PayloadResult> DecipherPayload(ContainerReader& reader, BlockStream& blocks);
Outcome<PayloadResult> DecipherPayload(ContainerReader& reader, ByteSource& rest, ByteSink& out);

}  // namespace kelvo
