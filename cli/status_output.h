#pragma once
// What kelvo says on standard error while it works: one voice ("kelvo: ..."), one line per
// file (control characters in it shown as '?'), and a progress bar (bytes, rate, time left)
// for work that takes longer than about a second when standard error is a terminal. The bar
// fills the terminal's width as it is at each redraw and is redrawn at most 10 times a second.
// Lines may come from any thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "cli/exit_codes.h"
#include "cli/throughput_estimate.h"
#include "platform/os/ending_signals.h"

namespace kelvo {

class StatusOutput {
 public:
  // `err` must outlive this object. `quiet` keeps everything but failures to itself.
  // `meter_terminal`: the descriptor of the terminal `err` writes to, whose width the bar
  // takes; nullopt for no bar.
  StatusOutput(std::ostream& err, bool quiet, std::optional<int> meter_terminal);
  StatusOutput(const StatusOutput&) = delete;
  StatusOutput& operator=(const StatusOutput&) = delete;
  ~StatusOutput();  // stops and clears the bar

  // A warning, as "kelvo: warning: ...".
  void Warn(const std::string& text);
  // A command's end: its notes, its failure and hint, or on success `done` when not empty.
  void Report(const CommandResult& result, const std::string& done);

  // Shows the bar over `total` bytes once the work has run for a second; the work adds what it
  // has read to progress().
  void StartMeter(uint64_t total);
  // The work as it stands now that more of it is planned: the bar's new total.
  void ChangeMeterTotal(uint64_t total);
  std::atomic<uint64_t>& progress() { return progress_; }

 private:
  void Line(const std::string& text);  // clears the bar first
  void MeterLoop();
  // The bar's line, from "\r" to the clearing of what is left of it; with mutex_ held.
  std::string BarText();
  // In one write, so the terminal never shows half a redraw.
  void Show(const std::string& text);
  void ClearBarForGood();

  std::ostream& err_;
  const bool quiet_;
  const std::optional<int> meter_terminal_;
  std::mutex mutex_;
  std::condition_variable stop_signal_;
  bool stopping_ = false;   // guarded by mutex_
  bool bar_shown_ = false;  // guarded by mutex_
  std::atomic<uint64_t> progress_{0};
  uint64_t total_ = 0;  // guarded by mutex_ once the meter runs
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_draw_;  // guarded by mutex_
  std::optional<ThroughputEstimate> estimate_;       // from StartMeter; guarded by mutex_
  std::thread meter_thread_;
  // While the bar may show: a signal that ends kelvo clears it first.
  std::optional<TerminalRestoredOnEnd> cleared_on_end_;
};

}  // namespace kelvo
