#pragma once
// A run's progress on screen: where the bar's next cell goes, how far the run has come, and
// whether ESC has ended it. The run screen starts it; TCipherApp::ProgressStep moves it on.

#include <chrono>
#include <cstdint>

#include "platform/console/poll_pacer.h"

namespace kelvo {

struct RunProgress {
  RunProgress();
  // EscapePoll reads this object's Now.
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // A new bar from screen position (column, row) for a run of `run_length` bytes, not aborted.
  void Start(int column, int row, int64_t run_length);
  // ESC: sets AbortFlag, and ProgressCount := RunLength ends the run's byte loop.
  void Abort();

  // Direct screen writes (progress bar, password field) use this attribute: white on blue.
  uint8_t ConsoleAttribute = 0x1F;
  uint8_t ProgressColumn = 0, ProgressRow = 0;  // screen position of the next cell, 1-based
  int64_t ProgressCount = 0, ProgressNextMark = 0, RunLength = 0;
  bool AbortFlag = false;
  // The clock the runs' keyboard polling goes by; tests give a fake one.
  SteadyClock Now = std::chrono::steady_clock::now;
  // Between cells ESC is looked for by time: a twentieth of a large run lasts seconds.
  PollPacer EscapePoll;
};

}  // namespace kelvo
