#include "cli/throughput_estimate.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// How long ago a sample must be for its weight to fall to 1/e: for the rate, and for the
// time left's pull towards what the rate says.
constexpr double kRateTimeConstantSeconds = 5.0;
constexpr double kCountdownTimeConstantSeconds = 3.0;

// The share of the way towards a new value that `interval` seconds of it earn.
double Weight(double interval, double time_constant) {
  return 1 - std::exp(-interval / time_constant);
}

}  // namespace

void ThroughputEstimate::Add(double seconds, uint64_t done) {
  const double interval = seconds - last_seconds_;
  if (!started_) {
    // The mean so far: the bar first shows after a second of work, so this is a fair start.
    rate_ = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    started_ = true;
  } else if (interval > 0) {
    const double recent = static_cast<double>(done - last_done_) / interval;
    // Weighted by the time the sample covers, so irregular samples count fairly.
    rate_ += (recent - rate_) * Weight(interval, kRateTimeConstantSeconds);
  }
  last_seconds_ = seconds;
  last_done_ = done;
  if (rate_ <= 0) return;

  const double measured = static_cast<double>(total_ - std::min(done, total_)) / rate_;
  if (!seconds_left_) {
    seconds_left_ = measured;
  } else if (interval > 0) {
    const double counted_down = std::max(*seconds_left_ - interval, 0.0);
    seconds_left_ =
        counted_down + (measured - counted_down) * Weight(interval, kCountdownTimeConstantSeconds);
  }
}

}  // namespace kelvo
