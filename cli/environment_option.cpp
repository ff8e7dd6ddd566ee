/*
 * Maps the two arithmetic names to their enum values and back. The match is exact, so any other
 * spelling, "X87" included, gives nullopt.
 */
#include "cli/environment_option.h"

namespace kelvo {

std::optional<ArithmeticEnvironment> ParseEnvironmentName(const std::string& name) {
  if (name == "soft") return ArithmeticEnvironment::kSoftware;
  if (name == "x87") return ArithmeticEnvironment::kX87;
  return std::nullopt;
}

std::string EnvironmentName(ArithmeticEnvironment environment) {
  return environment == ArithmeticEnvironment::kSoftware ? "soft" : "x87";
}

}  // namespace kelvo
