#pragma once
// Drives a writer or reader between byte streams, block by block, in constant memory.

#include <cstdint>

#include "container/container_reader.h"
#include "container/container_writer.h"
#include "platform/os/byte_stream.h"

namespace kelvo {

inline constexpr size_t kStreamBlockSize = size_t{1} << 16;

// Writes the whole container of what `plain` yields; returns the payload length.
Outcome<uint64_t> WriteContainer(ContainerWriter& writer, ByteSource& plain, ByteSink& out);

struct PayloadResult {
  uint64_t length = 0;     // payload bytes deciphered into the sink
  bool truncated = false;  // the source ended before the trailer: no SumOk could be formed
};

// After the check bytes: deciphers everything but the trailer into `out`, then checks the
// trailer (the reader's verdict has SumOk).
Outcome<PayloadResult> DecipherPayload(ContainerReader& reader, ByteSource& rest, ByteSink& out);

}  // namespace kelvo
