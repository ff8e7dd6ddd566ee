#include "cli/job_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kelvo {
namespace {

// Where an item is; a slot is kPending from its item's report until the next one is prepared.
enum class Stage : uint8_t { kPending, kPrepared, kQueued, kRunning, kDone };

// How many stretches of queued items of one group a worker looks through for a group that no
// other worker runs in.
constexpr size_t kStretchesLookedAt = 64;

// The workers take the runs first, then the preparations; the calling thread settles and
// reports, and sleeps only while the next item to settle or to report is not ready, so a
// worker wakes it only when it finishes that very item.
class Pipeline {
 public:
  Pipeline(size_t count, size_t window, const PipelineSteps& steps)
      : count_(count),
        window_(std::max<size_t>(window, 1)),
        steps_(steps),
        stages_(window_),
        groups_(window_) {}

  void Run(unsigned jobs) {
    std::vector<std::thread> workers;
    const size_t threads = std::min<size_t>(std::max(jobs, 1u), count_);
    for (size_t t = 0; t < threads; ++t) workers.emplace_back([this] { Work(); });
    std::unique_lock lock(mutex_);
    while (next_report_ < count_) {
      if (next_settle_ < count_ && StageOf(next_settle_) == Stage::kPrepared) {
        Settle(lock);
      } else if (next_report_ < next_settle_ && StageOf(next_report_) == Stage::kDone &&
                 MayReport()) {
        Report(lock);
      } else {
        waiting_ = true;
        ready_.wait(lock);
        waiting_ = false;
      }
    }
    lock.unlock();
    for (std::thread& worker : workers) worker.join();
  }

 private:
  // Queued items of one group, settled one after another; those before `next` are taken, and
  // those settled not to run are skipped.
  struct Stretch {
    size_t group;
    size_t next;
    size_t end;
  };

  Stage& StageOf(size_t item) { return stages_[item % window_]; }

  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      std::optional<size_t> run = TakeRun(true);
      if (!run && next_prepare_ < std::min(count_, next_report_ + window_)) {
        const size_t item = next_prepare_++;
        lock.unlock();
        steps_.prepare(item);
        lock.lock();
        Finish(item, Stage::kPrepared, next_settle_);
        continue;
      }
      if (!run) run = TakeRun(false);
      if (run) {
        lock.unlock();
        steps_.run(*run);
        lock.lock();
        running_.erase(std::find(running_.begin(), running_.end(), groups_[*run % window_]));
        Finish(*run, Stage::kDone, next_report_);
      } else if (next_settle_ == count_) {
        return;  // nothing more will come to run
      } else {
        ++idle_;
        work_.wait(lock);
        --idle_;
      }
    }
  }

  // The first queued item of the group the fewest workers run in, among the first stretches;
  // with `alone`, only of a group no worker runs in.
  std::optional<size_t> TakeRun(bool alone) {
    std::optional<size_t> best;
    size_t fewest = SIZE_MAX;
    for (size_t s = 0; s < std::min(queued_.size(), kStretchesLookedAt) && fewest > 0; ++s) {
      Stretch& stretch = queued_[s];
      while (stretch.next < stretch.end && StageOf(stretch.next) != Stage::kQueued) {
        ++stretch.next;
      }
      if (stretch.next == stretch.end) continue;
      const size_t running =
          static_cast<size_t>(std::count(running_.begin(), running_.end(), stretch.group));
      if (running < fewest) {
        best = s;
        fewest = running;
      }
    }
    if (!best || (alone && fewest > 0)) return std::nullopt;
    const size_t item = queued_[*best].next++;
    StageOf(item) = Stage::kRunning;
    running_.push_back(queued_[*best].group);
    // The last stretch may grow yet.
    while (queued_.size() > 1 && queued_.front().next == queued_.front().end) queued_.pop_front();
    return item;
  }

  void Finish(size_t item, Stage stage, size_t awaited) {
    StageOf(item) = stage;
    if (waiting_ && item == awaited) ready_.notify_one();
  }

  void Settle(std::unique_lock<std::mutex>& lock) {
    const size_t item = next_settle_;
    lock.unlock();
    const bool runs = steps_.settle(item);
    const size_t group = runs ? steps_.group(item) : 0;
    lock.lock();
    ++next_settle_;
    if (runs) {
      StageOf(item) = Stage::kQueued;
      groups_[item % window_] = group;
      if (!queued_.empty() && queued_.back().group == group && queued_.back().end == item) {
        queued_.back().end = item + 1;
      } else {
        queued_.push_back({group, item, item + 1});
      }
      WakeWorker();
    } else {
      StageOf(item) = Stage::kDone;
    }
    if (next_settle_ == count_) work_.notify_all();  // the idle may end
  }

  void Report(std::unique_lock<std::mutex>& lock) {
    const size_t item = next_report_;
    lock.unlock();
    steps_.report(item);
    lock.lock();
    StageOf(item) = Stage::kPending;
    ++next_report_;
    if (next_prepare_ < count_) WakeWorker();  // room for one more
  }

  bool MayReport() {
    return next_settle_ == count_ || next_settle_ >= next_report_ + window_ / 2 ||
           !steps_.hold_reports();
  }

  void WakeWorker() {
    if (idle_ > 0) work_.notify_one();
  }

  const size_t count_;
  const size_t window_;
  const PipelineSteps& steps_;
  std::mutex mutex_;
  std::condition_variable work_;   // the idle workers wait here
  std::condition_variable ready_;  // the calling thread waits here
  std::vector<Stage> stages_;      // by item modulo the window
  std::vector<size_t> groups_;     // of the queued and running items, likewise
  std::deque<Stretch> queued_;
  std::vector<size_t> running_;  // the group of each run under way
  size_t next_prepare_ = 0;
  size_t next_settle_ = 0;
  size_t next_report_ = 0;
  size_t idle_ = 0;
  bool waiting_ = false;  // the calling thread
};

}  // namespace

void RunPipeline(size_t count, unsigned jobs, size_t window, const PipelineSteps& steps) {
  Pipeline(count, window, steps).Run(jobs);
}

void ForEachInParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& each) {
  constexpr size_t kShare = 1024;  // items taken at a time
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t begin; (begin = next.fetch_add(kShare)) < count;) {
      for (size_t item = begin; item < std::min(count, begin + kShare); ++item) each(item);
    }
  };
  std::vector<std::thread> helpers;
  const size_t threads = std::min<size_t>(std::max(jobs, 1u), (count + kShare - 1) / kShare);
  for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace kelvo
