#pragma once
// When a long loop looks at the keyboard or brings the screen up to date: by the clock, so
// that a run answers within the interval whatever its size and speed.

#include <chrono>
#include <functional>

namespace kelvo {

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

class PollPacer {
 public:
  // `now` reads the clock; tests give a fake one.
  explicit PollPacer(std::chrono::steady_clock::duration interval,
                     SteadyClock now = std::chrono::steady_clock::now);

  // The interval starts afresh.
  void Restart();
  // True when the interval has passed since the start or since the last true.
  bool Due();

 private:
  std::chrono::steady_clock::duration interval_;
  SteadyClock now_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace kelvo
