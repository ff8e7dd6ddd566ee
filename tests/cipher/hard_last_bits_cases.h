#pragma once
// Key schedules of processors whose partial tangents or logarithms differ in their last bit
// from the correctly rounded ones where it matters: each made by the model with the calls
// named moved to their other neighbour, along the run those moves make. Never made by a unit:
// on another processor such a case would not be hard.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cipher/last_bits_search.h"

namespace kelvo::testing {

struct HardLastBitsCase {
  const char* what;
  std::string password;       // code page 437 bytes
  std::vector<size_t> moved;  // calls of the schedule as it meets them: tangents, then logarithms
};

inline const std::vector<HardLastBitsCase>& HardLastBitsCases() {
  static const std::vector<HardLastBitsCase> cases = {
      {"an AMD EPYC's unit: tangent 1 (0.028 ulp), then logarithm 0 (0.016 ulp in that run)",
       "\x99;Jvv\x8E.<D\x81",
       {1, 10}},
      {"an Intel unit's tangent of Sin(24464) (0.002 ulp)", std::string(71, 'a') + '}', {71}},
      {"one tangent 0.17 ulp from its midpoint",
       "(2a2QP<1~)zc6](wxukMS9m:y~g}ns/'\"HYh@=E)OA%gSpH@fBddH",
       {26}},
      {"logarithm 0 alone, 0.12 ulp from its midpoint", ";pAG1fB>uLjIs|Cp/\":d<IY:2", {26}},
      {"two tangents within 0.04 ulp, one in each half",
       "\\g]:CyaJjlxZqmhD8EOS0D;5z^JEvvc<o;\\NusGt=k:OSp@\\]Nc?9Bg",
       {0, 54}},
      {"the eight calls closest to a midpoint, logarithm 0 among them",
       "OrzmQp[8DlxNep?eV{UR\\gj_$ms~\"}E{fj/rQqP~i8$CDf9-f}_[/stD),w?\\n4W!/"
       "%*\\gf)Z%q8IsLj\\x-=!>|"
       "/2J3!\"k$aX/Ext:YU(moC$TUw]fyn',|",
       {4, 16, 36, 38, 56, 73, 82, 120}},
      {"logarithm 0 alone (0.028 ulp), under the check bytes of the key written here",
       ".ji^WD}?e+nW^\\_Wfi",
       {18}},
  };
  return cases;
}

inline std::optional<ModelStarts> HardCaseStarts(const HardLastBitsCase& c) {
  x87::TranscendentalCalls calls;
  std::vector<bool> moved;
  for (const size_t call : c.moved) {
    if (moved.size() <= call) moved.resize(call + 1);
    moved[call] = true;
  }
  const auto password =
      std::span(reinterpret_cast<const uint8_t*>(c.password.data()), c.password.size());
  return MixWithLastBits(password, calls, x87::LastBitsBase::kCorrectlyRounded, moved);
}

}  // namespace kelvo::testing
