#pragma once
// Byte streams over memory, for tests and benchmarks.

#include <algorithm>
#include <vector>

#include "platform/os/byte_stream.h"

namespace kelvo {

class MemorySource final : public ByteSource {
 public:
  // The bytes must outlive the source.
  explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    const size_t count = std::min(buffer.size(), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + position_, count, buffer.begin());
    position_ += count;
    return count;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

class MemorySink final : public ByteSink {
 public:
  Status Write(std::span<const uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return {};
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace kelvo
