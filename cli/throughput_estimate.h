#pragma once
// The rate and time left behind the progress bar. The rate is an exponentially weighted mean
// of the recent rate, so it follows a lasting change within a few seconds but one slow moment
// (a flush, a busy disk) moves it only a little. The time left counts down by the time that
// passed and is drawn only gently towards what that rate says, so work that is credited in
// steps (a wipe's passes) shows a steady countdown instead of a saw-tooth.

#include <cstdint>
#include <optional>

namespace kelvo {

class ThroughputEstimate {
 public:
  explicit ThroughputEstimate(uint64_t total) : total_(total) {}

  // `done` bytes after `seconds` of work; samples come in order of time, `done` never falls.
  void Add(double seconds, uint64_t done);
  // The work grew or shrank: the time left is drawn towards what the rate says of the new one.
  void ChangeTotal(uint64_t total) { total_ = total; }
  // Bytes per second; 0 before the first sample.
  double BytesPerSecond() const { return rate_; }
  // nullopt while nothing has moved yet.
  std::optional<double> SecondsLeft() const { return seconds_left_; }

 private:
  uint64_t total_;
  bool started_ = false;
  double last_seconds_ = 0;
  uint64_t last_done_ = 0;
  double rate_ = 0;
  std::optional<double> seconds_left_;
};

}  // namespace kelvo
