#pragma once
// Cycles of the coprocessor environment's offset generator, known beforehand. Its step has no
// transcendental function, so every exact 80-bit arithmetic gives the same sequence, and the
// passwords share a few long cycles. The table lists each cycle's rare states with their
// indices: a recording that meets one knows its period at once and can record the period in
// pieces, one per thread, each starting at a listed state. Nothing in the table is trusted: each
// piece must end exactly at the next listed state.

#include <cstdint>
#include <optional>
#include <span>

#include "cipher/cipher_engine.h"
#include "cipher/raw_state.h"

namespace kelvo {

struct ListedState {
  RawState state;
  uint64_t index;  // steps from the cycle's first listed state
};

struct ListedCycle {
  uint64_t period;
  std::span<const ListedState> points;  // every rare state of the cycle, by index, first at 0
};

// The generated table, known_x87_cycles.cpp.
std::span<const ListedCycle> KnownX87Cycles();

// The table for an arithmetic: the coprocessor environment's, none for the six-byte real (its
// cycles are short enough to find by stepping).
template <class Arithmetic>
std::span<const ListedCycle> KnownCyclesOf() {
  if constexpr (Arithmetic::kCoprocessorKind != 0 && Arithmetic::kValueBytes == 10) {
    return KnownX87Cycles();
  } else {
    return {};
  }
}

// A rare state: its value is below 2^-17, about one state in 131,072. Such a state has offset
// 0, which is where the recording's stepping stops to look.
template <class Arithmetic>
bool IsRareState(const EnvReal<Arithmetic>& value) {
  using A = Arithmetic;
  return A::Less(A::Mul(value, A::FromInt(int32_t{1} << 17)), A::FromInt(1));
}

// Where a state lies in a known cycle: it is points[point].
struct ListedPosition {
  const ListedCycle* cycle;
  size_t point;
};

inline std::optional<ListedPosition> FindKnownState(std::span<const ListedCycle> cycles,
                                                    const RawState& state) {
  for (const ListedCycle& cycle : cycles) {
    for (size_t point = 0; point < cycle.points.size(); ++point) {
      if (cycle.points[point].state == state) return ListedPosition{&cycle, point};
    }
  }
  return std::nullopt;
}

}  // namespace kelvo
