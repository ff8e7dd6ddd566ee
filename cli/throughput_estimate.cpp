#include "cli/throughput_estimate.h"

#include <cmath>

namespace kelvo {
namespace {

// How long ago a sample must be for its weight to fall to 1/e.
constexpr double kTimeConstantSeconds = 5.0;

}  // namespace

void ThroughputEstimate::Add(double seconds, uint64_t done) {
  if (!started_) {
    // The mean so far: the bar first shows after a second of work, so this is a fair start.
    rate_ = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    started_ = true;
  } else if (seconds > last_seconds_) {
    const double interval = seconds - last_seconds_;
    const double recent = static_cast<double>(done - last_done_) / interval;
    // Weighted by the time the sample covers, so irregular samples count fairly.
    rate_ += (recent - rate_) * (1 - std::exp(-interval / kTimeConstantSeconds));
  }
  last_seconds_ = seconds;
  last_done_ = done;
}

std::optional<double> ThroughputEstimate::SecondsLeft(uint64_t total) const {
  if (rate_ <= 0) return std::nullopt;
  return total > last_done_ ? static_cast<double>(total - last_done_) / rate_ : 0;
}

}  // namespace kelvo
