#include "cli/progress_line.h"

#include <algorithm>
#include <cstdio>

namespace kelvo {
namespace {

// Narrower than this, a bar says too little to be worth its columns.
constexpr int kShortestBar = 10;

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
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

}  // namespace

std::string ProgressLine(int columns, uint64_t done, uint64_t total, double bytes_per_second,
                         std::optional<double> seconds_left) {
  done = std::min(done, total);
  std::string numbers = Bytes(static_cast<double>(done)) + " of " +
                        Bytes(static_cast<double>(total)) + ", " + Bytes(bytes_per_second) + "/s";
  // The last bytes read, the time left goes to fsync and rename, which no estimate sees.
  if (total != 0 && done == total) {
    numbers += ", writing to disk";
  } else if (seconds_left) {
    numbers += ", " + Duration(*seconds_left) + " left";
  }

  const int room = std::max(columns - 1, 0);
  // "[" bar "] " numbers
  const int bar = room - 3 - static_cast<int>(numbers.size());
  if (bar < kShortestBar) return numbers.substr(0, static_cast<size_t>(room));
  const int filled = total == 0
                         ? bar
                         : static_cast<int>(static_cast<double>(bar) * static_cast<double>(done) /
                                            static_cast<double>(total));
  std::string line = "[";
  line.append(static_cast<size_t>(filled), '#').append(static_cast<size_t>(bar - filled), '.');
  return line.append("] ").append(numbers);
}

}  // namespace kelvo
