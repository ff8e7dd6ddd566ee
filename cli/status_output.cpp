#include "cli/status_output.h"

#include "cli/progress_line.h"
#include "cli/progress_terminal.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

constexpr auto kMeterDelay = std::chrono::seconds(1);
constexpr auto kMeterInterval = std::chrono::milliseconds(200);
// Lines redraw the bar too, but never sooner than this after the last time.
constexpr auto kShortestRedraw = std::chrono::milliseconds(100);
// Back to the start of the line, and clear it.
constexpr char kClearLine[] = "\r\033[K";

}  // namespace

StatusOutput::StatusOutput(std::ostream& err, bool quiet, std::optional<int> meter_terminal)
    : err_(err), quiet_(quiet), meter_terminal_(quiet ? std::nullopt : meter_terminal) {}

StatusOutput::~StatusOutput() {
  ClearBarForGood();
  stop_signal_.notify_all();
  if (meter_thread_.joinable()) meter_thread_.join();
  cleared_on_end_.reset();
}

void StatusOutput::ClearBarForGood() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  if (bar_shown_) Show(kClearLine);
  bar_shown_ = false;
}

void StatusOutput::Warn(const std::string& text) {
  if (!quiet_) Line("kelvo: warning: " + text);
}

void StatusOutput::Report(const CommandResult& result, const std::string& done) {
  if (!quiet_) {
    for (const std::string& note : result.notes) Line("kelvo: note: " + note);
  }
  if (!result.ok()) {
    Line("kelvo: " + result.message);
    if (!result.hint.empty()) Line("kelvo: hint: " + result.hint);
  } else if (!quiet_ && !done.empty()) {
    Line("kelvo: " + done);
  }
}

void StatusOutput::StartMeter(uint64_t total) {
  if (!meter_terminal_ || total == 0) return;
  total_ = total;
  estimate_.emplace(total);
  start_ = std::chrono::steady_clock::now();
  cleared_on_end_.emplace([this] { ClearBarForGood(); });
  meter_thread_ = std::thread([this] { MeterLoop(); });
}

void StatusOutput::ChangeMeterTotal(uint64_t total) {
  std::lock_guard lock(mutex_);
  if (!estimate_) return;
  total_ = total;
  estimate_->ChangeTotal(total);
}

void StatusOutput::Line(const std::string& text) {
  std::lock_guard lock(mutex_);
  // Names from the command line and from containers are in the text.
  std::string shown = (bar_shown_ ? kClearLine : "") + Printable(text) + "\n";
  // Else the bar stays away until the meter's next turn.
  bar_shown_ = bar_shown_ && std::chrono::steady_clock::now() - last_draw_ >= kShortestRedraw;
  if (bar_shown_) shown += BarText();
  Show(shown);
}

void StatusOutput::MeterLoop() {
  std::unique_lock lock(mutex_);
  if (stop_signal_.wait_for(lock, kMeterDelay, [this] { return stopping_; })) return;
  do {
    bar_shown_ = true;
    Show(BarText());
  } while (!stop_signal_.wait_for(lock, kMeterInterval, [this] { return stopping_; }));
}

std::string StatusOutput::BarText() {
  last_draw_ = std::chrono::steady_clock::now();
  const uint64_t done = std::min(progress_.load(), total_);
  estimate_->Add(std::chrono::duration<double>(last_draw_ - start_).count(), done);
  return '\r' +
         ProgressLine(TerminalColumns(*meter_terminal_), done, total_, estimate_->BytesPerSecond(),
                      estimate_->SecondsLeft()) +
         "\033[K";
}

void StatusOutput::Show(const std::string& text) { err_.write(text.data(), text.size()).flush(); }

}  // namespace kelvo
