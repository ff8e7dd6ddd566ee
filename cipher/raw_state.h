#pragma once
// A generator state as plain integers: its value bytes, padding zeroed. Comparing and hashing
// these needs no x87 load, and equal raw states are exactly equal generator states.

#include <cstdint>
#include <cstring>

#include "cipher/cipher_state.h"

namespace kelvo {

struct RawState {
  uint64_t low = 0;
  uint64_t high = 0;

  friend bool operator==(const RawState&, const RawState&) = default;
  friend auto operator<=>(const RawState&, const RawState&) = default;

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

// The value whose RawStateOf is `state`.
template <class Arithmetic>
EnvReal<Arithmetic> ValueOfRawState(const RawState& state) {
  unsigned char bytes[16];
  std::memcpy(bytes, &state.low, 8);
  std::memcpy(bytes + 8, &state.high, 8);
  EnvReal<Arithmetic> value{};
  std::memcpy(static_cast<void*>(&value), bytes, Arithmetic::kValueBytes);
  return value;
}

}  // namespace kelvo
