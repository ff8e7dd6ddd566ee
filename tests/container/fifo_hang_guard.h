#pragma once
// Turns a run that blocks on a FIFO into a test failure instead of a hung test: if the guard
// is still alive after a few seconds, it gives the FIFO a writer for a moment, which releases
// a blocked open and ends a blocked read, and the test fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kelvo::testing {

class FifoHangGuard {
 public:
  explicit FifoHangGuard(std::string fifo)
      : fifo_(std::move(fifo)), watcher_([this] { Watch(); }) {}
  ~FifoHangGuard() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    finished_.notify_one();
    watcher_.join();
    EXPECT_FALSE(released_) << "the run blocked on the FIFO " << fifo_;
  }
  FifoHangGuard(const FifoHangGuard&) = delete;
  FifoHangGuard& operator=(const FifoHangGuard&) = delete;

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (finished_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
    released_ = true;
    // A reader waits in open() or read(): this open succeeds, and closing gives it EOF.
    const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) close(fd);
  }

  const std::string fifo_;
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;      // guarded by mutex_
  bool released_ = false;  // guarded by mutex_
  std::thread watcher_;    // last: it starts once the rest is ready
};

}  // namespace kelvo::testing
