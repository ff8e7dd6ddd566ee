#pragma once
// The rate behind the progress bar's time left: an exponentially weighted mean of the recent
// rate, so the estimate follows a lasting change within a few seconds but one slow moment (a
// flush, a busy disk) moves it only a little, and the time left counts down steadily instead
// of jumping with every sample.

#include <cstdint>
#include <optional>

namespace kelvo {

class ThroughputEstimate {
 public:
  // `done` bytes after `seconds` of work; samples come in order of time, `done` never falls.
  void Add(double seconds, uint64_t done);
  // Bytes per second; 0 before the first sample.
  double BytesPerSecond() const { return rate_; }
  // nullopt while nothing has moved yet.
  std::optional<double> SecondsLeft(uint64_t total) const;

 private:
  bool started_ = false;
  double last_seconds_ = 0;
  uint64_t last_done_ = 0;
  double rate_ = 0;
};

}  // namespace kelvo
