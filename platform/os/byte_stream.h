#pragma once
// What the runs see of files: a source of bytes and a sink for them, so tests use memory and
// inject faults.

#include <cstdint>
#include <span>

#include "platform/os/outcome.h"

namespace kelvo {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills `buffer` unless the source ends first; 0 only at the end.
  virtual Outcome<size_t> Read(std::span<uint8_t> buffer) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of `bytes` or fails.
  virtual Status Write(std::span<const uint8_t> bytes) = 0;
};

// Keeps nothing: what is only read to be checked goes here.
class NullSink final : public ByteSink {
 public:
  Status Write(std::span<const uint8_t>) override { return {}; }
};

}  // namespace kelvo
