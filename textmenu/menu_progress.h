#pragma once
// MenuProgress: the cursor that moves one cell along the working line every ProgressPeriod
// payload bytes. Runs hand it whole blocks; it steps exactly as if called after each byte.

#include <cstdint>

#include "platform/byte_stream.h"
#include "platform/console.h"

namespace kelvo {

class MenuProgress {
 public:
  explicit MenuProgress(int period) : period_(period) {}

  // Only the enciphering run resets; a deciphering run goes on from where the last run stopped.
  void Reset();
  // As if called once after each of `bytes` payload bytes.
  void Advance(Console& console, uint64_t bytes);

  int ProgressCounter() const { return counter_; }
  int ProgressPosition() const { return position_; }

 private:
  int period_;
  int counter_ = 0;   // bytes since the last step, 0..period_-1
  int position_ = 0;  // 0..14; the step writes at column 28 + position_
};

// Counts every byte read from `source` as a payload byte. The referents must outlive it.
class ProgressSource final : public ByteSource {
 public:
  ProgressSource(ByteSource& source, MenuProgress& progress, Console& console)
      : source_(source), progress_(progress), console_(console) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

 private:
  ByteSource& source_;
  MenuProgress& progress_;
  Console& console_;
};

// Counts every byte written to `sink` as a payload byte. The referents must outlive it.
class ProgressSink final : public ByteSink {
 public:
  ProgressSink(ByteSink& sink, MenuProgress& progress, Console& console)
      : sink_(sink), progress_(progress), console_(console) {}
  Status Write(std::span<const uint8_t> bytes) override;

 private:
  ByteSink& sink_;
  MenuProgress& progress_;
  Console& console_;
};

}  // namespace kelvo
