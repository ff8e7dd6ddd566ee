#pragma once
// KeySchedule: a password (code page 437 bytes) into the whole CipherState.

#include <cstdint>
#include <optional>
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

// The transcendental functions the key schedule calls: the arithmetic's own. A search for
// another processor's last bits passes functions of its own.
template <class Arithmetic>
struct ArithmeticFunctions {
  using Real = EnvReal<Arithmetic>;
  Real Sin(Real x) const { return Arithmetic::Sin(x); }
  Real Cos(Real x) const { return Arithmetic::Cos(x); }
  Real Ln(Real x) const { return Arithmetic::Ln(x); }
};

// The x87 arithmetic's functions with the correctly rounded partial tangent and logarithm, the
// same on every processor: the key schedule that is written.
template <class Arithmetic>
struct RoundedFunctions {
  using Real = EnvReal<Arithmetic>;
  Real Sin(Real x) const { return Arithmetic::RoundedSin(x); }
  Real Cos(Real x) const { return Arithmetic::RoundedCos(x); }
  Real Ln(Real x) const { return Arithmetic::RoundedLn(x); }
};

// ShuffleStart and OffsetStart: what the password leaves once mixed.
template <class Arithmetic>
struct GeneratorStarts {
  EnvReal<Arithmetic> shuffle;
  EnvReal<Arithmetic> offset;
};

// The generators' values once the password's characters are added in, before the mixing.
template <class Arithmetic>
struct PasswordSums {
  EnvReal<Arithmetic> shuffle;
  EnvReal<Arithmetic> offset;
};

// The password's halves summed: only the partial tangents differ between processors here, and
// a last bit moved there often vanishes in the rounded sum.
template <class Arithmetic, class Functions = ArithmeticFunctions<Arithmetic>>
PasswordSums<Arithmetic> SumPassword(std::span<const uint8_t> password,
                                     const Functions& functions = {}) {
  using A = Arithmetic;
  const size_t length = password.size();
  PasswordSums<A> sums{A::k2, A::k3};
  // An odd length uses the middle character in both halves.
  const size_t first_half = length % 2 + length / 2;
  for (size_t i = 1; i <= first_half; ++i) {
    const int16_t k = PasswordProduct(password[i - 1], 20, static_cast<int>(i));
    sums.shuffle = A::Add(sums.shuffle, functions.Cos(A::FromInt(k)));
  }
  for (size_t j = length / 2 + 1; j <= length; ++j) {
    const int16_t k = PasswordProduct(password[j - 1], 10, static_cast<int>(j));
    sums.offset = A::Add(sums.offset, functions.Sin(A::FromInt(k)));
  }
  return sums;
}

// The mixing of the two sums, with the shuffle's logarithm taken first; nullopt where it meets
// an invalid operation (a logarithm of zero).
template <class Arithmetic, class Functions = ArithmeticFunctions<Arithmetic>>
std::optional<GeneratorStarts<Arithmetic>> MixSums(const PasswordSums<Arithmetic>& sums,
                                                   const Functions& functions = {}) {
  using A = Arithmetic;
  A::ClearFaults();
  const EnvReal<A> a = A::Frac(A::Mul(sums.shuffle, A::k1000));
  const EnvReal<A> b = A::Mul(functions.Ln(A::Sqr(a)), A::k10);
  const EnvReal<A> c = A::Frac(A::Mul(sums.offset, A::k10000));
  const EnvReal<A> shuffle = A::Frac(A::Mul(b, c));
  const EnvReal<A> d = A::Mul(functions.Ln(A::Abs(A::Frac(A::Mul(sums.offset, A::k100)))), A::k10);
  const EnvReal<A> e = A::Frac(A::Mul(shuffle, A::k10000));
  const EnvReal<A> offset = A::Frac(A::Mul(d, e));
  if (A::Faulted()) return std::nullopt;
  return GeneratorStarts<A>{A::Abs(shuffle), A::Abs(offset)};
}

// nullopt for an empty or over-long password and for one whose mixing meets an invalid
// operation.
template <class Arithmetic, class Functions = ArithmeticFunctions<Arithmetic>>
std::optional<GeneratorStarts<Arithmetic>> MixPassword(std::span<const uint8_t> password,
                                                       const Functions& functions = {}) {
  if (password.empty() || password.size() > kMaxPasswordLength) return std::nullopt;
  Arithmetic::ClearFaults();
  const PasswordSums<Arithmetic> sums = SumPassword<Arithmetic>(password, functions);
  if (Arithmetic::Faulted()) return std::nullopt;
  return MixSums<Arithmetic>(sums, functions);
}

// The rest of the key schedule: the start values, the shuffle of the tables, Ready.
template <class Arithmetic>
bool ScheduleFromStarts(CipherState<Arithmetic>& state, const GeneratorStarts<Arithmetic>& starts) {
  using A = Arithmetic;
  A::ClearFaults();
  state.ShuffleValue = state.ShuffleStart = starts.shuffle;
  state.OffsetValue = state.OffsetStart = starts.offset;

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

// Returns false, leaving the state not Ready, for a password MixPassword refuses.
template <class Arithmetic>
bool KeySchedule(CipherState<Arithmetic>& state, std::span<const uint8_t> password) {
  const std::optional<GeneratorStarts<Arithmetic>> starts = MixPassword<Arithmetic>(password);
  return starts && ScheduleFromStarts(state, *starts);
}

}  // namespace kelvo
