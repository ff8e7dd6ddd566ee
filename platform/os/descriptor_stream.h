#pragma once
// Byte streams over open descriptors: standard input and output in filter mode, and spool
// files. Each waits for a pipe or terminal that is not ready (ending_signals.h).

#include <string>
#include <utility>

#include "platform/os/byte_stream.h"

namespace kelvo {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// `name` says in messages what the descriptor is ("standard input", "the spool file in ...");
// by default the standard stream's name, or "descriptor N".
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd);
  FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

 private:
  int fd_;  // not owned
  std::string name_;
};

class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd);
  FdSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  Status Write(std::span<const uint8_t> bytes) override;

 private:
  int fd_;  // not owned
  std::string name_;
};

}  // namespace kelvo
