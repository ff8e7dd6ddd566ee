#pragma once
// MenuProgress: the cursor that moves one cell along the working line every ProgressPeriod
// payload bytes. Runs hand it whole blocks; it steps exactly as if called after each byte, and
// brings the screen up to date by the clock, so a long run is seen to work.

#include <cstdint>

#include "platform/console/console.h"
#include "platform/console/poll_pacer.h"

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

}  // namespace kelvo
