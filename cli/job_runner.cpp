#include "cli/job_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kelvo {

void RunInOrder(size_t count, unsigned jobs, const std::function<CommandResult(size_t)>& task,
                const std::function<void(size_t, const CommandResult&)>& report) {
  std::vector<std::optional<CommandResult>> results(count);
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      CommandResult result = task(i);
      {
        std::lock_guard lock(mutex);
        results[i] = std::move(result);
      }
      finished.notify_one();
    }
  };
  std::vector<std::thread> workers;
  const size_t threads = std::min<size_t>(std::max(jobs, 1u), count);
  for (size_t t = 0; t < threads; ++t) workers.emplace_back(work);
  for (size_t i = 0; i < count; ++i) {
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return results[i].has_value(); });
    const CommandResult result = std::move(*results[i]);
    lock.unlock();
    report(i, result);
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace kelvo
