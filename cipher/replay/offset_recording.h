#pragma once
// The offset replay: the offsets of one key's OffsetGenerator, recorded once and replayed to
// every run of the key.
//
// The generator is a pure function of its state (6 or 10 bytes), so its sequence is eventually
// periodic. OffsetRecording steps it for real while it must and keeps every offset in
// OffsetChunks (offset_chunks.h), whose chunks never move, so a view handed out stays valid; its
// inner loop, RecordSteps (offset_steps.h), stops only at states worth a look. Once a full state
// repeats exactly, the cycle (offset_cycle.h) is known and every later offset is a copy of a
// recorded one. Past the memory limit with no cycle nothing more is recorded. Each run reads
// through its own OffsetStream (offset_stream.h): views of the shared recording while they
// reach, then its own copy of the generator, from the state at the limit.
//
// A repeat shows in one of two ways. For a cycle nothing is known of, RepeatSearch
// (repeat_search.h) keeps distinguished points and runs Brent's method. The generator's step has
// no transcendental function, so every exact 80-bit arithmetic gives the same x87 sequence, and
// most passwords end in one of a few long cycles: known_cycles.h lists each with its rare
// states, in the table tools/make_known_cycles.cpp generates (known_x87_cycles.cpp). Stepping
// onto a listed state tells the period at once.
//
// That period, where it fits below the memory limit, is then recorded in parallel
// (known_cycle_fill.h): one piece from each listed state to the next, on the engine's worker
// threads. The table is never trusted: a piece counts only once every piece before it has
// ended exactly at the listed state it starts from, and the exact prefix is published as it
// grows. When every piece closes, the period is replayed from there; when one misses, the
// recording keeps what is exact, drops the table and searches on, so a wrong table costs time,
// never an offset.
//
// A short demand is stepped by the caller, in extensions that start small and double, so that
// a key read for a few offsets costs little. A longer one starts a thread that records ahead of
// the streams while they consume what is there; only that thread looks states up in the table.

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <thread>

#include "cipher/replay/known_cycle_fill.h"
#include "cipher/replay/known_cycles.h"
#include "cipher/replay/offset_chunks.h"
#include "cipher/replay/offset_cycle.h"
#include "cipher/replay/offset_steps.h"
#include "cipher/replay/repeat_search.h"
#include "cipher/worker_threads.h"

namespace kelvo {

template <class Arithmetic>
class OffsetRecording {
 public:
  using Real = EnvReal<Arithmetic>;
  static constexpr size_t kChunkSize = OffsetChunks::kChunkSize;
  static constexpr size_t kDefaultMemoryLimit = size_t{112} << 20;

  // `start` is OffsetStart; offset i is that of the state after i + 1 steps.
  explicit OffsetRecording(Real start, size_t memory_limit = kDefaultMemoryLimit,
                           std::span<const ListedCycle> known_cycles = KnownCyclesOf<Arithmetic>())
      : chunks_(memory_limit),
        known_cycles_(known_cycles),
        value_(start),
        search_(start, 0),
        value_at_end_(start),
        finished_(chunks_.capacity() == 0) {}

  OffsetRecording(const OffsetRecording&) = delete;
  OffsetRecording& operator=(const OffsetRecording&) = delete;

  ~OffsetRecording() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wanted_changed_.notify_all();
    if (recorder_.joinable()) recorder_.join();
  }

  // Offsets from `position` on: at least one and at most `max` (max > 0), contiguous. Empty
  // when `position` lies past the memory limit with no cycle found: the caller then steps the
  // generator itself from ValueAtEnd(), the state after RecordedCount() steps.
  // Positions must be asked for in order by each caller; the view stays valid while the
  // recording lives. Any number of threads may call.
  std::span<const uint8_t> View(uint64_t position, size_t max) {
    for (;;) {
      const OffsetCycle cycle = Cycle();
      if (cycle.period != 0 && position >= cycle.start + cycle.period) {
        position = cycle.start + (position - cycle.start) % cycle.period;
      }
      const uint64_t published = published_.load();
      if (position < published) {
        uint64_t end = std::min(published, OffsetChunks::ChunkEnd(position));
        if (cycle.period != 0) end = std::min(end, cycle.start + cycle.period);
        return {chunks_.At(position), static_cast<size_t>(std::min<uint64_t>(end - position, max))};
      }
      if (!AwaitOffsets(position, max)) return {};
    }
  }

  uint64_t RecordedCount() const { return published_.load(); }
  // Meaningful once View has come back empty.
  Real ValueAtEnd() const {
    std::lock_guard lock(mutex_);
    return value_at_end_;
  }
  OffsetCycle Cycle() const {
    const uint64_t period = period_.load();
    return {period != 0 ? cycle_start_ : 0, period};
  }

 private:
  static constexpr uint64_t kFirstExtension = 64;
  // Demands up to here are stepped by the caller; beyond, by the recording's own thread.
  static constexpr uint64_t kCallerSteps = uint64_t{1} << 16;
  // What the recording thread steps between looks at the demand and publications.
  static constexpr uint64_t kBlockSteps = uint64_t{1} << 14;

  // Makes progress towards `position` and waits for it. False when nothing more will come.
  bool AwaitOffsets(uint64_t position, size_t max) {
    std::unique_lock lock(mutex_);
    if (period_.load() != 0 || position < published_.load()) return true;
    if (finished_) return false;
    // Waiting for the rest of the chunk asked for wakes a stream once per block, not per step.
    const uint64_t target = std::min<uint64_t>(position + max, OffsetChunks::ChunkEnd(position));
    if (!caller_stepping_ && !recorder_.joinable()) {
      if (target <= kCallerSteps || recorder_unavailable_) {
        StepForCaller(lock, target);
        return true;
      }
      StartRecorder();
      if (recorder_unavailable_) return true;
    }
    if (recorder_.joinable()) {
      // Ahead of the demand by as much as was asked, so the thread never waits for a stream
      // and never steps far beyond what is read.
      wanted_ = std::max(wanted_, 2 * target);
      wanted_changed_.notify_one();
    }
    while (published_.load() < target && period_.load() == 0 && !finished_ &&
           (caller_stepping_ || recorder_.joinable())) {
      wake_at_ = std::min(wake_at_, target);  // each wake-up clears it
      published_changed_.wait(lock);
    }
    return true;
  }

  // On the caller's thread, without the lock held: others wait as for the recording thread.
  void StepForCaller(std::unique_lock<std::mutex>& lock, uint64_t target) {
    const uint64_t goal =
        recorder_unavailable_
            ? target
            : std::min(kCallerSteps, std::bit_ceil(std::max(target, kFirstExtension)));
    caller_stepping_ = true;
    lock.unlock();
    while (published_.load() < goal && period_.load() == 0 && !finished_) {
      RecordBlock(goal - published_.load(), false);
    }
    lock.lock();
    caller_stepping_ = false;
    published_changed_.notify_all();
  }

  void StartRecorder() {
    try {
      recorder_ = std::thread([this] { RecordAhead(); });
    } catch (const std::system_error&) {
      recorder_unavailable_ = true;  // the callers step, as far as each needs
    }
  }

  void RecordAhead() {
    for (;;) {
      uint64_t goal;
      {
        std::unique_lock lock(mutex_);
        wanted_changed_.wait(lock, [&] {
          return stop_ || (period_.load() == 0 && !finished_ && published_.load() < wanted_);
        });
        if (stop_) return;
        goal = wanted_;
      }
      RecordBlock(std::min(goal - published_.load(), kBlockSteps), true);
    }
  }

  // Steps up to `steps` more (never past a chunk), recording, unless a cycle shows first. Only
  // one thread at a time: the caller stepping or the recording thread.
  void RecordBlock(uint64_t steps, bool look_up_known) {
    uint64_t index = published_.load();
    const uint64_t end = std::min(index + steps, OffsetChunks::ChunkEnd(index));
    chunks_.Reserve(end);
    while (index < end) {
      const uint64_t limit = std::min(end - index, search_.StepsToSave(index));
      index += RecordSteps<Arithmetic>(value_, search_.Watched(), chunks_.At(index), limit);
      if (const std::optional<OffsetCycle> cycle = search_.Look(value_, index)) {
        Publish(index, cycle);
        return;
      }
      if (look_up_known && !known_cycles_.empty() && IsRareState<Arithmetic>(value_)) {
        if (const std::optional<ListedPosition> at =
                FindKnownState(known_cycles_, RawStateOf<Arithmetic>(value_))) {
          Publish(index);
          RecordListedCycle(*at, index);
          return;
        }
      }
    }
    Publish(index);
  }

  // The state after `entry` steps is `at`: its period is recorded in parallel, then replayed.
  void RecordListedCycle(const ListedPosition& at, uint64_t entry) {
    const uint64_t period = at.cycle->period;
    if (period == 0 || period > chunks_.capacity() - entry) {
      known_cycles_ = {};  // the period would not fit: the search finds what fits
      return;
    }
    chunks_.Reserve(entry + period);
    const ListedCycleFillEnd<Arithmetic> filled =
        FillListedCycle<Arithmetic>(chunks_, at, value_, entry, WorkerThreads(), stop_,
                                    [this](uint64_t end) { PublishCount(end); });
    value_ = filled.value;
    if (filled.closed) {
      Publish(filled.end, OffsetCycle{entry, period});
    } else {
      Publish(filled.end);
      // A table that does not fit the stepping is not used again; the search goes on exactly.
      known_cycles_ = {};
      search_.RestartBrent(value_, filled.end);
    }
  }

  // For the parallel pieces: `end` offsets are recorded, whatever value_ holds meanwhile.
  void PublishCount(uint64_t end) {
    std::lock_guard lock(mutex_);
    StoreCount(end);
  }

  // `end` offsets are recorded, value_ is the state after them, and `cycle` is the repeat
  // found, if one was.
  void Publish(uint64_t end, const std::optional<OffsetCycle>& cycle = std::nullopt) {
    std::lock_guard lock(mutex_);
    StoreCount(end);
    if (cycle) {
      cycle_start_ = cycle->start;
      period_.store(cycle->period);  // after the offsets it repeats
    } else if (end == chunks_.capacity()) {
      value_at_end_ = value_;
      finished_ = true;
    } else {
      return;
    }
    published_changed_.notify_all();
  }

  void StoreCount(uint64_t end) {
    published_.store(end);
    if (end >= wake_at_) {
      wake_at_ = kNoWaiter;
      published_changed_.notify_all();
    }
  }

  static constexpr uint64_t kNoWaiter = std::numeric_limits<uint64_t>::max();

  OffsetChunks chunks_;
  // The stepping's own, touched only by the one thread stepping.
  std::span<const ListedCycle> known_cycles_;
  Real value_;  // the state after published_ steps
  RepeatSearch<Arithmetic> search_;

  std::atomic<uint64_t> published_{0};  // offsets [0, published_) are recorded for good
  uint64_t cycle_start_ = 0;            // set before period_
  std::atomic<uint64_t> period_{0};
  std::atomic<bool> stop_{false};

  mutable std::mutex mutex_;  // guards what follows
  Real value_at_end_;         // the state at the memory limit, once finished_
  bool finished_;             // the memory limit is reached with no cycle found
  bool caller_stepping_ = false;
  bool recorder_unavailable_ = false;  // no thread could be started
  uint64_t wanted_ = 0;                // the recording thread steps until here
  uint64_t wake_at_ = kNoWaiter;       // the least count a waiting stream waits for
  std::condition_variable wanted_changed_;
  std::condition_variable published_changed_;
  std::thread recorder_;
};

}  // namespace kelvo
