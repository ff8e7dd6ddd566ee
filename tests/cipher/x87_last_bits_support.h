#pragma once
// Whether this processor's partial tangents and logarithms in a key schedule are all the
// correctly rounded ones: exactly then the model schedules the key the native unit does. The
// schedule runs in the model, whose exact operations are the unit's, and every argument of a
// transcendental goes to the unit's own instruction as well. x86 only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cipher/key_schedule.h"
#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/model_functions.h"
#include "cipher/x87/native_transcendentals.h"
#include "cipher/x87_model_arithmetic.h"

namespace kelvo::testing {

#if defined(__x86_64__) || defined(__i386__)

// Gives the correctly rounded results, noting whether the unit's differ.
struct ComparedTranscendentals {
  bool native_equal = true;

  x87::TangentPair<x87::Extended> PartialTangent(x87::Extended r) {
    const auto native = x87::NativeTranscendentals::PartialTangent(x87::ToNative(r));
    const x87::Extended rounded = x87::PartialTangent(r);
    Note(native.x == 1.0L && x87::FromNative(native.y) == rounded);
    return {rounded, x87::kOne};
  }
  x87::Extended YLog2X(x87::Extended y, x87::Extended x) {
    const x87::Extended rounded = x87::YLog2X(y, x);
    Note(x87::FromNative(x87::NativeTranscendentals::YLog2X(x87::ToNative(y), x87::ToNative(x))) ==
         rounded);
    return rounded;
  }
  x87::Extended YLog2XPlus1(x87::Extended y, x87::Extended x) {
    const x87::Extended rounded = x87::YLog2XPlus1(y, x);
    Note(x87::FromNative(x87::NativeTranscendentals::YLog2XPlus1(x87::ToNative(y),
                                                                 x87::ToNative(x))) == rounded);
    return rounded;
  }

 private:
  void Note(bool equal) { native_equal = native_equal && equal; }
};

inline bool NativeLastBitsAreCorrectlyRounded(std::span<const uint8_t> password) {
  ComparedTranscendentals compared;
  MixPassword<X87ModelArithmetic>(password,
                                  x87::ModelFunctions<ComparedTranscendentals>{&compared});
  return compared.native_equal;
}

// The first of a fixed series of letter passwords of `length` for which the unit's last bits
// are (or are not) the correctly rounded ones; empty when none of 200 is.
inline std::string PasswordWithNativeLastBits(bool correctly_rounded, size_t length) {
  uint32_t letters = 1;
  for (int n = 0; n < 200; ++n) {
    std::string password(length, ' ');
    for (char& c : password) {
      letters = letters * 1103515245 + 12345;
      c = static_cast<char>('a' + (letters >> 16) % 26);
    }
    const auto bytes =
        std::span(reinterpret_cast<const uint8_t*>(password.data()), password.size());
    if (NativeLastBitsAreCorrectlyRounded(bytes) == correctly_rounded) return password;
  }
  return {};
}

#endif

}  // namespace kelvo::testing
