#pragma once
// Byte streams over descriptors (standard input and output in filter mode), a sink that keeps
// nothing (verify), and a source that counts what passes for the progress meter.

#include <atomic>
#include <memory>

#include "platform/byte_stream.h"

namespace kelvo {

class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

 private:
  int fd_;  // not owned
};

class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  Status Write(std::span<const uint8_t> bytes) override;

 private:
  int fd_;  // not owned
};

class NullSink final : public ByteSink {
 public:
  Status Write(std::span<const uint8_t>) override { return {}; }
};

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

}  // namespace kelvo
