#pragma once
// Finds where a generator's states start to repeat, for a cycle nothing is known of. Two ways at
// once: distinguished points (states of a rare kind, kept in a map) see a long cycle soon after
// it first closes, and Brent's method catches short cycles that may hold no distinguished point
// at all.

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "cipher/cipher_engine.h"
#include "cipher/raw_state.h"
#include "cipher/replay/offset_cycle.h"

namespace kelvo {

template <class Arithmetic>
class RepeatSearch {
 public:
  using Real = EnvReal<Arithmetic>;

  // `value` is the state after `index` steps.
  RepeatSearch(const Real& value, uint64_t index) { RestartBrent(value, index); }

  // Brent's method from this state on; the distinguished points seen stay.
  void RestartBrent(const Real& value, uint64_t index) {
    brent_saved_ = RawStateOf<Arithmetic>(value);
    brent_saved_value_ = value;
    brent_index_ = index;
    brent_power_ = 1;
  }

  // The value of Brent's saved state: the stepping stops at an equal one.
  const Real& Watched() const { return brent_saved_value_; }
  // Steps from the state after `index` steps to Brent's next save point: at least 1.
  uint64_t StepsToSave(uint64_t index) const { return brent_index_ + brent_power_ - index; }

  // Looks at the state after `index` steps; the stepping stops at every state of offset 0, at
  // states equal to Watched() and at Brent's save points, so none that matters is missed.
  // Returns the cycle once a state repeats exactly.
  std::optional<OffsetCycle> Look(const Real& value, uint64_t index) {
    const RawState state = RawStateOf<Arithmetic>(value);
    if (state == brent_saved_) return Found(brent_index_, index);
    if (index - brent_index_ == brent_power_) {
      brent_saved_ = state;
      brent_saved_value_ = value;
      brent_index_ = index;
      brent_power_ *= 2;
    }
    if (!IsDistinguished(value)) return std::nullopt;
    auto [seen, inserted] = distinguished_.try_emplace(state, index);
    if (inserted) return std::nullopt;
    return Found(seen->second, index);
  }

 private:
  // A value below 1/10000: about one state in 10,000, told by register compares alone (and
  // mostly by its offset 0, which spares the software arithmetic the multiplication).
  static bool IsDistinguished(const Real& value) {
    using A = Arithmetic;
    return OffsetOf<A>(value) == 0 && A::Less(A::Mul(value, A::k10000), A::FromInt(1));
  }

  // The state after `first` steps equals the one after `repeat` steps: offset `first` (that of
  // the state after first + 1 steps) recurs at offset `repeat`.
  OffsetCycle Found(uint64_t first, uint64_t repeat) {
    distinguished_.clear();
    return {first, repeat - first};
  }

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
