#pragma once
// The cipher engine, written once for both arithmetic environments. `Arithmetic` is
// X87Arithmetic or SoftwareArithmetic; every value is computed in its reals.

#include <cstdint>
#include <span>

#include "cipher/cipher_state.h"
#include "cipher/substitution.h"

namespace kelvo {

// Frac(Sqrt(v) * 10000): one step of the OffsetGenerator.
template <class Arithmetic>
EnvReal<Arithmetic> NextOffsetValue(EnvReal<Arithmetic> v) {
  using A = Arithmetic;
  return A::Frac(A::Mul(A::Sqrt(v), A::k10000));
}

// Frac(Sqrt(v) * 1000): one step of the ShuffleGenerator.
template <class Arithmetic>
EnvReal<Arithmetic> NextShuffleValue(EnvReal<Arithmetic> v) {
  using A = Arithmetic;
  return A::Frac(A::Mul(A::Sqrt(v), A::k1000));
}

// Trunc(v * 256): the offset a generator value adds to a byte.
template <class Arithmetic>
int OffsetOf(EnvReal<Arithmetic> v) {
  using A = Arithmetic;
  return A::Trunc(A::Mul(v, A::k256));
}

template <class Arithmetic>
void StepShuffle(CipherState<Arithmetic>& state) {
  state.ShuffleValue = NextShuffleValue<Arithmetic>(state.ShuffleValue);
}

template <class Arithmetic>
void StepOffset(CipherState<Arithmetic>& state) {
  state.OffsetValue = NextOffsetValue<Arithmetic>(state.OffsetValue);
}

template <class Arithmetic>
void RestartGenerators(CipherState<Arithmetic>& state) {
  state.ShuffleValue = state.ShuffleStart;
  state.OffsetValue = state.OffsetStart;
}

// v is a byte value, or a value 0 <= v < 1 that enciphers like the byte 0.
template <class Arithmetic>
uint8_t EncipherByte(CipherState<Arithmetic>& state, EnvReal<Arithmetic> v) {
  StepOffset(state);
  return SubstituteShifted(state.table.data(), Arithmetic::Trunc(v),
                           OffsetOf<Arithmetic>(state.OffsetValue));
}

template <class Arithmetic>
uint8_t DecipherByte(CipherState<Arithmetic>& state, EnvReal<Arithmetic> v) {
  StepOffset(state);
  return InvertShifted(state.table.data(), Arithmetic::Trunc(v),
                       OffsetOf<Arithmetic>(state.OffsetValue));
}

// EncipherByte over a buffer of bytes, stepping the generator for every byte. The generator
// value is kept in a local: stores through uint8_t pointers would otherwise force it to memory.
template <class Arithmetic>
void EncipherBuffer(CipherState<Arithmetic>& state, std::span<const uint8_t> plain,
                    std::span<uint8_t> cipher) {
  EnvReal<Arithmetic> offset_value = state.OffsetValue;
  const uint8_t* table = state.table.data();
  for (size_t i = 0; i < plain.size(); ++i) {
    offset_value = NextOffsetValue<Arithmetic>(offset_value);
    cipher[i] = SubstituteShifted(table, plain[i], OffsetOf<Arithmetic>(offset_value));
  }
  state.OffsetValue = offset_value;
}

}  // namespace kelvo
