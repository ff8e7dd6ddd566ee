#pragma once
// Whether this processor's partial tangents and logarithms in a key schedule are all the
// correctly rounded ones: exactly then the model schedules the key the native unit does. The
// schedule runs in the model, whose exact operations are the unit's, and every argument of a
// transcendental goes to the unit's own instruction as well. x86 only.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cipher/last_bits_search.h"
#include "cipher/x87/steered_transcendentals.h"

namespace kelvo::testing {

#if defined(__x86_64__) || defined(__i386__)

// The correctly rounded results, each call's unit result recorded beside them.
class ComparedTranscendentals : public x87::SteeredTranscendentals {
 public:
  ComparedTranscendentals()
      : SteeredTranscendentals(calls_, x87::LastBitsBase::kCorrectlyRounded) {}

  bool native_equal() const { return UnitRoundedCorrectly(calls_); }

  static bool UnitRoundedCorrectly(const x87::TranscendentalCalls& calls) {
    return std::all_of(calls.begin(), calls.end(), [](const x87::TranscendentalCall& call) {
      return call.native == call.rounded.nearest;
    });
  }

 private:
  x87::TranscendentalCalls calls_;
};

inline bool NativeLastBitsAreCorrectlyRounded(std::span<const uint8_t> password) {
  x87::TranscendentalCalls calls;
  MixWithLastBits(password, calls, x87::LastBitsBase::kCorrectlyRounded, {});
  return ComparedTranscendentals::UnitRoundedCorrectly(calls);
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
