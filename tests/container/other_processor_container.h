#pragma once
// A container as a processor whose partial tangent differs from the correctly rounded one in
// its last bit wrote it: the model's arithmetic with that one tangent replaced.

#include <string>
#include <vector>

#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/model_functions.h"
#include "cipher/x87/x87_model_arithmetic.h"
#include "tests/cipher/hard_last_bits_cases.h"
#include "tests/container/container_test_support.h"

namespace kelvo::testing {

// Its last character makes the key schedule take Sin(24464), whose partial tangent has the
// argument 3FFD:D604F28E13A4EEC8. An Intel processor gives 3FFD:E36C08A81291073A there; the
// correctly rounded value ends in ...073B. Most such moves vanish in the sums the schedule
// forms; with this password it does not.
inline const std::string kIntelTangentPassword = std::string(71, 'a') + '}';

struct IntelTangent : x87::CorrectlyRoundedTranscendentals {
  static x87::TangentPair<x87::Extended> PartialTangent(x87::Extended r) {
    constexpr auto kArgument = x87::Extended::Pack(false, 0x3FFD, 0xD604F28E13A4EEC8);
    constexpr auto kIntelValue = x87::Extended::Pack(false, 0x3FFD, 0xE36C08A81291073A);
    if (r == kArgument) return {kIntelValue, x87::kOne};
    return CorrectlyRoundedTranscendentals::PartialTangent(r);
  }
};

inline std::optional<GeneratorStarts<X87ModelArithmetic>> IntelTangentStarts() {
  IntelTangent transcendentals;
  return MixPassword<X87ModelArithmetic>(Bytes(kIntelTangentPassword),
                                         x87::ModelFunctions<IntelTangent>{&transcendentals});
}

inline std::vector<uint8_t> IntelTangentContainer(const std::vector<uint8_t>& plain,
                                                  std::string_view stored_name = "INTEL.TXT") {
  const auto starts = IntelTangentStarts();
  CipherState<X87ModelArithmetic> state;
  if (!starts || !ScheduleFromStarts(state, *starts)) return {};
  return ContainerOfState(state, false, stored_name, plain);
}

// A container as the processor of a hard case wrote it.
inline std::vector<uint8_t> HardCaseContainer(const HardLastBitsCase& c,
                                              const std::vector<uint8_t>& plain,
                                              std::string_view stored_name = "KELVOED!.TXT") {
  const auto starts = HardCaseStarts(c);
  CipherState<X87ModelArithmetic> state;
  if (!starts || !ScheduleFromStarts(state, *starts)) return {};
  return ContainerOfState(state, false, stored_name, plain);
}

}  // namespace kelvo::testing
