#pragma once
// How a run's bytes travel between its source and its output: in the full-screen edition's
// blocks with their progress bar, or as streams with reading ahead and writing behind.

#include <cstdint>
#include <optional>

#include "container/container_reader.h"
#include "container/container_writer.h"
#include "container/runs/run_outcome.h"
#include "platform/os/byte_stream.h"

namespace kelvo {

struct PassEnd {
  RunEnd end = RunEnd::kDone;  // or kStopped, kReadFailed, kWriteFailed
  std::optional<Failure> failure;
  uint64_t read = 0;       // bytes taken from the source, a container's header included
  bool truncated = false;  // deciphering: the source ended before the checksum
};

class PayloadPass {
 public:
  virtual ~PayloadPass() = default;
  // Where a deciphering run reads the plain header and check bytes.
  virtual ByteSource& HeaderSource() = 0;
  // The whole container of the source into `out`.
  virtual PassEnd Encipher(ContainerWriter& writer, ByteSink& out) = 0;
  // The rest of the container after its check bytes: the payload into `out`, then the
  // checksum into the reader's verdict.
  virtual PassEnd Decipher(ContainerReader& reader, ByteSink& out) = 0;
};

}  // namespace kelvo
