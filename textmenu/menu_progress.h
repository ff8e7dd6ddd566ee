#pragma once
// MenuProgress: the cursor that moves one cell along the working line every ProgressPeriod
// payload bytes. Runs hand it whole blocks; it steps exactly as if called after each byte, and
// brings the screen up to date by the clock, so a long run is seen to work.

#include <cstdint>

#include "platform/byte_stream.h"
#include "platform/console.h"
#include "platform/poll_pacer.h"

namespace kelvo {

class MenuProgress {
 public:
  // `now` reads the clock the screen's updates go by; tests give a fake one.
  explicit MenuProgress(int period, SteadyClock now = std::chrono::steady_clock::now);

  // Only the enciphering run resets; a deciphering run goes on from where the last run stopped.
  void Reset();
  // As if called once after each of `bytes` payload bytes; the screen is shown when the last
  // showing is long enough ago.
  void Advance(Console& console, uint64_t bytes);

  int ProgressCounter() const { return counter_; }
  int ProgressPosition() const { return position_; }

 private:
  int period_;
  int counter_ = 0;   // bytes since the last step, 0..period_-1
  int position_ = 0;  // 0..14; the step writes at column 28 + position_
  PollPacer screen_update_;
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
