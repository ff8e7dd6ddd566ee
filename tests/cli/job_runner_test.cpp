// The pipeline a command's files go through: every step of an item in its order and on its
// thread, the ordered steps in index order, and no more items under way than the window holds,
// whatever the workers do meanwhile.

#include "cli/job_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace kelvo {
namespace {

enum Step { kNone, kPrepared, kSettled, kRan, kReported };

// Records what the steps see; the ordered steps check that they run on the calling thread.
struct Recorded {
  explicit Recorded(size_t count) : steps(count) {}

  std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> steps;
  std::atomic<size_t> under_way{0};
  std::atomic<size_t> most_under_way{0};
  std::vector<size_t> settled;
  std::vector<size_t> reported;

  PipelineSteps Steps() {
    PipelineSteps pipeline;
    pipeline.prepare = [this](size_t item) {
      EXPECT_EQ(steps[item].exchange(kPrepared), kNone) << item;
      const size_t now = ++under_way;
      for (size_t most = most_under_way; now > most;) {
        if (most_under_way.compare_exchange_weak(most, now)) break;
      }
    };
    // Every third item is settled not to run.
    pipeline.settle = [this](size_t item) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      EXPECT_EQ(steps[item].exchange(kSettled), kPrepared) << item;
      settled.push_back(item);
      return item % 3 != 0;
    };
    pipeline.run = [this](size_t item) { EXPECT_EQ(steps[item].exchange(kRan), kSettled) << item; };
    pipeline.report = [this](size_t item) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      EXPECT_EQ(steps[item].exchange(kReported), item % 3 != 0 ? kRan : kSettled) << item;
      reported.push_back(item);
      --under_way;
    };
    return pipeline;
  }
};

std::vector<size_t> UpTo(size_t count) {
  std::vector<size_t> all(count);
  std::iota(all.begin(), all.end(), 0);
  return all;
}

TEST(RunPipeline, TakesEachItemThroughItsStepsInOrderWithinTheWindow) {
  const struct {
    size_t count;
    unsigned jobs;
    size_t window;
    size_t group_size;
  } cases[] = {
      {3000, 8, 37, 100},                                  // groups larger than the window
      {3000, 8, 400, 10}, {500, 1, 1, 1}, {5, 16, 64, 2},  // more threads than items
      {0, 4, 16, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " items, " + std::to_string(c.jobs) + " jobs, window " +
                 std::to_string(c.window));
    Recorded recorded(c.count);
    PipelineSteps steps = recorded.Steps();
    steps.group = [&](size_t item) { return item / c.group_size; };
    RunPipeline(c.count, c.jobs, c.window, steps);
    EXPECT_EQ(recorded.settled, UpTo(c.count));
    EXPECT_EQ(recorded.reported, UpTo(c.count));
    EXPECT_LE(recorded.most_under_way, c.window);
  }
}

// While a password may still be asked for, reports wait for the settling of the items after
// them, up to half the window, so that the question comes before the lines of the files that
// failed ahead of it; with nothing to ask, or a question beyond half the window, they go on.
TEST(RunPipeline, HeldReportsWaitForTheQuestionWithinHalfTheWindow) {
  constexpr size_t kCount = 400;
  constexpr size_t kWindow = 40;
  for (size_t asked_at : {size_t{7}, size_t{19}, size_t{300}}) {
    SCOPED_TRACE("asked at " + std::to_string(asked_at));
    Recorded recorded(kCount);
    PipelineSteps steps = recorded.Steps();
    bool asked = false;
    const auto settle = steps.settle;
    steps.settle = [&](size_t item) {
      asked = asked || item == asked_at;
      return settle(item);
    };
    steps.report = [&, report = steps.report](size_t item) {
      const size_t settled = recorded.settled.size();
      EXPECT_TRUE(asked || settled >= std::min(kCount, item + kWindow / 2))
          << item << " reported with " << settled << " settled";
      report(item);
    };
    steps.hold_reports = [&] { return !asked; };
    RunPipeline(kCount, 4, kWindow, steps);
    EXPECT_EQ(recorded.reported, UpTo(kCount));
  }
}

TEST(ForEachInParallel, CallsEachIndexOnce) {
  for (size_t count : {size_t{0}, size_t{1}, size_t{1023}, size_t{5000}}) {
    std::vector<std::atomic<int>> calls(count);
    ForEachInParallel(count, 7, [&](size_t index) { ++calls[index]; });
    EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](const auto& n) { return n == 1; }))
        << count;
  }
}

}  // namespace
}  // namespace kelvo
