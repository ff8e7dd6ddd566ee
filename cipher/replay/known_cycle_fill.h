#pragma once
// Records one period of a known cycle in pieces, on several threads at once. Piece k runs from
// one listed state to the next; it counts only once every piece before it has ended exactly at
// the state this one starts from, so each counted offset is one that stepping gives.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cipher/replay/known_cycles.h"
#include "cipher/replay/offset_chunks.h"
#include "cipher/replay/offset_steps.h"

namespace kelvo {

template <class Arithmetic>
struct ListedCycleFillEnd {
  uint64_t end;               // offsets [entry, end) are recorded and exact
  EnvReal<Arithmetic> value;  // the state after `end` steps
  bool closed;                // end is entry + period and that state is the one at entry
};

// The state after `entry` steps is `value`, which is the known state `at`. Records offsets
// [entry, entry + period) into `chunks`, which must already hold them, on up to `threads`
// threads (this one among them), calling publish(end) for each longer exact prefix. Ends early,
// with what is exact, where a piece misses its listed end or when `stop` is set.
template <class Arithmetic, class Publish>
ListedCycleFillEnd<Arithmetic> FillListedCycle(OffsetChunks& chunks, const ListedPosition& at,
                                               const EnvReal<Arithmetic>& value, uint64_t entry,
                                               unsigned threads, const std::atomic<bool>& stop,
                                               Publish publish) {
  using Real = EnvReal<Arithmetic>;
  const ListedCycle& cycle = *at.cycle;
  const size_t count = cycle.points.size();
  if (cycle.period == 0 || count == 0) return {entry, value, false};

  struct Piece {
    uint64_t begin = 0;  // offset index of its first step
    uint64_t length = 0;
    size_t from = 0, to = 0;  // listed states it starts and should end at
    Real end{};
    enum class Result { kPending, kExact, kMissed, kStopped } result = Result::kPending;
  };
  std::vector<Piece> pieces(count);
  uint64_t begin = entry;
  for (size_t k = 0; k < count; ++k) {
    Piece& piece = pieces[k];
    piece.from = (at.point + k) % count;
    piece.to = (piece.from + 1) % count;
    const uint64_t from_index = cycle.points[piece.from].index % cycle.period;
    const uint64_t to_index = cycle.points[piece.to].index % cycle.period;
    piece.length =
        count == 1 ? cycle.period : (to_index + cycle.period - from_index) % cycle.period;
    piece.begin = begin;
    begin += piece.length;
  }
  // Indices out of order would make the pieces overrun the period.
  if (begin != entry + cycle.period) return {entry, value, false};

  std::mutex mutex;
  size_t frontier = 0;  // pieces [0, frontier) exact; guarded by `mutex`
  bool missed = false;  // guarded by `mutex`
  std::atomic<size_t> next{0};
  std::atomic<bool> give_up{false};

  auto record = [&](Piece& piece, size_t k) {
    Real current = k == 0 ? value : ValueOfRawState<Arithmetic>(cycle.points[piece.from].state);
    const Real watched = ValueOfRawState<Arithmetic>(cycle.points[piece.to].state);
    uint64_t done = 0;
    while (done < piece.length && !stop.load(std::memory_order_relaxed) &&
           !give_up.load(std::memory_order_relaxed)) {
      const uint64_t index = piece.begin + done;
      const uint64_t steps = std::min(piece.length - done, OffsetChunks::ChunkEnd(index) - index);
      done += RecordSteps<Arithmetic>(current, watched, chunks.At(index), steps);
    }
    piece.end = current;
    if (done < piece.length) return Piece::Result::kStopped;
    return RawStateOf<Arithmetic>(current) == cycle.points[piece.to].state ? Piece::Result::kExact
                                                                           : Piece::Result::kMissed;
  };
  auto work = [&] {
    for (size_t k; !give_up.load() && (k = next.fetch_add(1)) < count;) {
      const typename Piece::Result result = record(pieces[k], k);
      std::lock_guard lock(mutex);
      pieces[k].result = result;
      const size_t before = frontier;
      // A missed piece started from an exact state, so its own offsets are exact too.
      while (frontier < count && !missed && pieces[frontier].result != Piece::Result::kPending &&
             pieces[frontier].result != Piece::Result::kStopped) {
        missed = pieces[frontier].result == Piece::Result::kMissed;
        ++frontier;
      }
      if (missed || result == Piece::Result::kStopped) give_up = true;
      if (frontier != before) publish(pieces[frontier - 1].begin + pieces[frontier - 1].length);
    }
  };

  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < std::min<size_t>(threads, count); ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: slower, as exact
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();

  if (frontier == 0) return {entry, value, false};
  const Piece& last = pieces[frontier - 1];
  return {last.begin + last.length, last.end, frontier == count && !missed};
}

}  // namespace kelvo
