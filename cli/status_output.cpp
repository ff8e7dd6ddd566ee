#include "cli/status_output.h"

#include <cstdio>

#include "platform/system_failure.h"

namespace kelvo {
namespace {

constexpr auto kMeterDelay = std::chrono::seconds(1);
constexpr auto kMeterInterval = std::chrono::milliseconds(200);
constexpr int kBarWidth = 24;

std::string Bytes(double bytes) {
  const char* units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
  int unit = 0;
  while (bytes >= 1024 && unit < 4) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

std::string Duration(double seconds) {
  const long total = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  return text;
}

}  // namespace

StatusOutput::StatusOutput(std::ostream& err, bool quiet, bool meter)
    : err_(err), quiet_(quiet), meter_(meter && !quiet) {}

StatusOutput::~StatusOutput() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_signal_.notify_all();
  if (meter_thread_.joinable()) meter_thread_.join();
  if (bar_shown_) err_ << "\r\033[K" << std::flush;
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
  if (!meter_ || total == 0) return;
  total_ = total;
  start_ = std::chrono::steady_clock::now();
  meter_thread_ = std::thread([this] { MeterLoop(); });
}

void StatusOutput::Line(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (bar_shown_) err_ << "\r\033[K";
  // Names from the command line and from containers are in the text.
  err_ << Printable(text) << "\n";
  if (bar_shown_) DrawBar();
  err_ << std::flush;
}

void StatusOutput::MeterLoop() {
  std::unique_lock lock(mutex_);
  if (stop_signal_.wait_for(lock, kMeterDelay, [this] { return stopping_; })) return;
  do {
    bar_shown_ = true;
    DrawBar();
    err_ << std::flush;
  } while (!stop_signal_.wait_for(lock, kMeterInterval, [this] { return stopping_; }));
}

void StatusOutput::DrawBar() {
  const double done = static_cast<double>(std::min(progress_.load(), total_));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? done / seconds : 0;
  const int filled = static_cast<int>(kBarWidth * done / static_cast<double>(total_));
  std::string bar = "[";
  bar.append(filled, '#').append(kBarWidth - filled, '.').append("] ");
  bar += Bytes(done) + " of " + Bytes(static_cast<double>(total_)) + ", " + Bytes(rate) + "/s";
  if (rate > 0) bar += ", " + Duration((static_cast<double>(total_) - done) / rate) + " left";
  err_ << "\r" << bar << "\033[K";
}

}  // namespace kelvo
