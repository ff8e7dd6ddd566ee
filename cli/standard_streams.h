#pragma once
// Byte streams of kelvo's own: a source that counts what passes for the progress meter, and
// one that gives again what was read ahead.

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "platform/os/byte_stream.h"

namespace kelvo {

class CountingSource final : public ByteSource {
 public:
  // Both must outlive this source.
  CountingSource(ByteSource& inner, std::atomic<uint64_t>& count) : inner_(inner), count_(count) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    Outcome<size_t> read = inner_.Read(buffer);
    if (read) count_.fetch_add(*read, std::memory_order_relaxed);
    return read;
  }

 private:
  ByteSource& inner_;
  std::atomic<uint64_t>& count_;
};

// A stream that can be read once, whose first bytes were read to plan the run: they come
// again, then the rest.
class ReplayedStart final : public ByteSource {
 public:
  ReplayedStart(std::vector<uint8_t> start, std::unique_ptr<ByteSource> rest)
      : start_(std::move(start)), rest_(std::move(rest)) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

 private:
  std::vector<uint8_t> start_;
  size_t replayed_ = 0;
  std::unique_ptr<ByteSource> rest_;
};

}  // namespace kelvo
