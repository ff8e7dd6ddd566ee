/*
 * Measures elapsed time on a clock passed in, from construction, Restart or the last true answer.
 */
#include "platform/poll_pacer.h"

namespace kelvo {

PollPacer::PollPacer(std::chrono::steady_clock::duration interval, SteadyClock now)
    : interval_(interval), now_(std::move(now)), last_(now_()) {}

void PollPacer::Restart() { last_ = now_(); }

bool PollPacer::Due() {
  const std::chrono::steady_clock::time_point now = now_();
  if (now - last_ < interval_) return false;
  // Missed intervals do not pile up: with 100 ms, a call at 350 gives one true, the next from 450.
  last_ = now;
  return true;
}

}  // namespace kelvo
