#pragma once
// The offsets of one key's OffsetGenerator, recorded once and replayed.
//
// The generator is a pure function of its state (6 or 10 bytes), so its sequence is eventually
// periodic. It is stepped for real while it must; every offset is recorded; as soon as a full
// state repeats exactly, every later offset is a copy of a recorded one. A repeat is found in
// two ways at once: distinguished points (states of a rare kind, kept in a map) see a long cycle
// soon after it first closes, and Brent's method catches short cycles that may hold no
// distinguished point at all. Past the memory limit nothing more is recorded and the
// streams step on their own.

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "cipher/cipher_engine.h"

namespace kelvo {

// A generator state as plain integers: its value bytes, padding zeroed. Comparing and hashing
// these needs no x87 load, and equal raw states are exactly equal generator states.
struct RawState {
  uint64_t low = 0;
  uint64_t high = 0;

  friend bool operator==(const RawState&, const RawState&) = default;

  uint64_t Hash() const {
    uint64_t h = (low ^ (high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    return h * 0x94D049BB133111EBull;
  }
};

template <class Arithmetic>
RawState RawStateOf(const EnvReal<Arithmetic>& value) {
  static_assert(Arithmetic::kValueBytes <= 16);
  unsigned char bytes[16] = {};
  std::memcpy(bytes, &value, Arithmetic::kValueBytes);
  RawState state;
  std::memcpy(&state.low, bytes, 8);
  std::memcpy(&state.high, bytes + 8, 8);
  return state;
}

struct OffsetCycle {
  uint64_t start = 0;   // first offset index inside the cycle
  uint64_t period = 0;  // 0 while no repeat has been found
};

template <class Arithmetic>
class OffsetRecording {
 public:
  using Real = EnvReal<Arithmetic>;
  static constexpr size_t kChunkSize = size_t{1} << 20;
  static constexpr size_t kDefaultMemoryLimit = size_t{112} << 20;

  // `start` is OffsetStart; offset i is that of the state after i + 1 steps.
  explicit OffsetRecording(Real start, size_t memory_limit = kDefaultMemoryLimit)
      : capacity_(memory_limit / kChunkSize * kChunkSize),
        value_(start),
        brent_saved_(RawStateOf<Arithmetic>(start)),
        brent_saved_value_(start) {
    chunks_.reserve(capacity_ / kChunkSize);
  }

  // Offsets from `position` on: at least one and at most `max` (max > 0), contiguous. Empty
  // when `position` lies past the memory limit with no cycle found: the caller then steps the
  // generator itself from ValueAtEnd(), the state after RecordedCount() steps.
  // Positions must be asked for in order by each caller; the view stays valid while the
  // recording lives.
  std::span<const uint8_t> View(uint64_t position, size_t max) {
    std::lock_guard lock(mutex_);
    if (position >= recorded_ && cycle_.period != 0) {
      position = cycle_.start + (position - cycle_.start) % cycle_.period;
    }
    while (position >= recorded_) {
      if (recorded_ == capacity_) return {};
      Extend();
    }
    const uint64_t chunk_end = (position / kChunkSize + 1) * kChunkSize;
    uint64_t end = std::min<uint64_t>(recorded_, chunk_end);
    if (cycle_.period != 0) end = std::min(end, cycle_.start + cycle_.period);
    const size_t length = static_cast<size_t>(std::min<uint64_t>(end - position, max));
    return {chunks_[position / kChunkSize].get() + position % kChunkSize, length};
  }

  uint64_t RecordedCount() const {
    std::lock_guard lock(mutex_);
    return recorded_;
  }
  Real ValueAtEnd() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  OffsetCycle Cycle() const {
    std::lock_guard lock(mutex_);
    return cycle_;
  }

 private:
  static constexpr size_t kExtendSteps = size_t{1} << 16;

  // Steps up to kExtendSteps more (never past a chunk), recording, until a cycle shows.
  void Extend() {
    if (recorded_ % kChunkSize == 0) chunks_.push_back(std::make_unique<uint8_t[]>(kChunkSize));
    uint8_t* out = chunks_.back().get() + recorded_ % kChunkSize;
    const size_t steps = std::min<uint64_t>(kExtendSteps, kChunkSize - recorded_ % kChunkSize);
    Real value = value_;
    for (size_t done = 0; done < steps;) {
      done += StepToNotable(value, out + done, steps - done, recorded_ + done);
      if (FindsRepeat(value, recorded_ + done)) {
        recorded_ += done;
        value_ = value;
        return;
      }
    }
    recorded_ += steps;
    value_ = value;
  }

  // Steps from state `index` (the value given), recording offsets, up to `count` times or
  // until a state needs the repeat search's bookkeeping: one equal to Brent's saved state, his
  // next save point, or a distinguished point. The tests compare register values only, so the value
  // never leaves its register; the exact search on the state's bytes follows in FindsRepeat.
  // Returns the steps made; `value` is then the last state.
  size_t StepToNotable(Real& value, uint8_t* offsets, size_t count, uint64_t index) const {
    using A = Arithmetic;
    Real current = value;
    const Real brent_saved = brent_saved_value_;
    const uint64_t steps_to_save = brent_index_ + brent_power_ - index;
    size_t made = 0;
    while (made < count) {
      current = NextOffsetValue<A>(current);
      const int offset = OffsetOf<A>(current);
      offsets[made++] = static_cast<uint8_t>(offset);
      if (A::Equal(current, brent_saved) || made == steps_to_save ||
          IsDistinguished(current, offset)) {
        break;
      }
    }
    value = current;
    return made;
  }

  // State i repeats as state j = i + period: offsets from index i on repeat with that period.
  // A value below 1/10000: about one state in 10,000, told by register compares alone (and
  // mostly by its offset 0, which spares the software arithmetic the multiplication).
  static bool IsDistinguished(const Real& value, int offset) {
    using A = Arithmetic;
    return offset == 0 && A::Less(A::Mul(value, A::k10000), A::FromInt(1));
  }

  bool FindsRepeat(const Real& value, uint64_t state_index) {
    const RawState state = RawStateOf<Arithmetic>(value);
    if (state == brent_saved_) return CycleFound(brent_index_, state_index);
    if (state_index - brent_index_ == brent_power_) {
      brent_saved_ = state;
      brent_saved_value_ = value;
      brent_index_ = state_index;
      brent_power_ *= 2;
    }
    if (!IsDistinguished(value, OffsetOf<Arithmetic>(value))) return false;
    auto [seen, inserted] = distinguished_.try_emplace(state, state_index);
    if (inserted) return false;
    return CycleFound(seen->second, state_index);
  }

  bool CycleFound(uint64_t first_state, uint64_t repeat_state) {
    cycle_ = {first_state, repeat_state - first_state};
    distinguished_.clear();
    return true;
  }

  mutable std::mutex mutex_;
  const uint64_t capacity_;                         // offsets that may be recorded
  std::vector<std::unique_ptr<uint8_t[]>> chunks_;  // reserved up front: never reallocated
  uint64_t recorded_ = 0;                           // offsets recorded
  Real value_;                                      // state after `recorded_` steps
  OffsetCycle cycle_;
  RawState brent_saved_;
  Real brent_saved_value_;
  uint64_t brent_index_ = 0;
  uint64_t brent_power_ = 1;
  struct RawStateHash {
    size_t operator()(const RawState& state) const { return state.Hash(); }
  };
  std::unordered_map<RawState, uint64_t, RawStateHash> distinguished_;  // state -> its index
};

}  // namespace kelvo
