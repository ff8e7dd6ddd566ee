#pragma once
// KeySchedule: a password (code page 437 bytes) into the whole CipherState.

#include <cstdint>
#include <span>

#include "cipher/cipher_engine.h"

namespace kelvo {

inline constexpr size_t kMaxPasswordLength = 255;

// The password products are formed in 16-bit words and read as signed: ord * factor, then * i,
// low 16 bits kept at each step.
inline int16_t PasswordProduct(uint8_t ord, int factor, int position) {
  const auto scaled = static_cast<uint16_t>(ord * factor);
  return static_cast<int16_t>(static_cast<uint16_t>(scaled * position));
}

// Returns false, leaving the state not Ready, for an empty or over-long password and for one
// whose schedule meets an invalid operation (a logarithm of zero): such a password is refused.
template <class Arithmetic>
bool KeySchedule(CipherState<Arithmetic>& state, std::span<const uint8_t> password) {
  using A = Arithmetic;
  const size_t length = password.size();
  if (length == 0 || length > kMaxPasswordLength) return false;
  A::ClearFaults();

  EnvReal<A> shuffle = A::k2;
  EnvReal<A> offset = A::k3;
  // An odd length uses the middle character in both halves.
  const size_t first_half = length % 2 + length / 2;
  for (size_t i = 1; i <= first_half; ++i) {
    const int16_t k = PasswordProduct(password[i - 1], 20, static_cast<int>(i));
    shuffle = A::Add(shuffle, A::Cos(A::FromInt(k)));
  }
  for (size_t j = length / 2 + 1; j <= length; ++j) {
    const int16_t k = PasswordProduct(password[j - 1], 10, static_cast<int>(j));
    offset = A::Add(offset, A::Sin(A::FromInt(k)));
  }

  const EnvReal<A> a = A::Frac(A::Mul(shuffle, A::k1000));
  const EnvReal<A> b = A::Mul(A::Ln(A::Sqr(a)), A::k10);
  const EnvReal<A> c = A::Frac(A::Mul(offset, A::k10000));
  shuffle = A::Frac(A::Mul(b, c));
  const EnvReal<A> d = A::Mul(A::Ln(A::Abs(A::Frac(A::Mul(offset, A::k100)))), A::k10);
  const EnvReal<A> e = A::Frac(A::Mul(shuffle, A::k10000));
  offset = A::Frac(A::Mul(d, e));
  if (A::Faulted()) return false;

  state.ShuffleValue = state.ShuffleStart = A::Abs(shuffle);
  state.OffsetValue = state.OffsetStart = A::Abs(offset);

  for (int p = 0; p < 256; ++p) state.table[p] = static_cast<uint8_t>(p);
  for (int i = 0; i < 256; ++i) {
    StepShuffle(state);
    const int pool = 256 - i;
    const int32_t drawn = A::Trunc(A::Mul(A::FromInt(pool), state.ShuffleValue));
    // Cannot happen once the mixing was fault-free; a bad index must never touch memory.
    if (drawn < 0 || drawn >= pool) return false;
    state.table[256 + i] = state.table[drawn];
    state.table[drawn] = state.table[pool - 1];
  }
  for (int i = 0; i < 256; ++i) state.table[state.table[256 + i]] = static_cast<uint8_t>(i);
  state.Ready = true;
  return true;
}

}  // namespace kelvo
