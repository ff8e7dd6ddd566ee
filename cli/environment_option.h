#pragma once
// --env: which arithmetic a command computes in.

#include <optional>
#include <string>

#include "cipher/cipher_key.h"

namespace kelvo {

// "soft" or "x87"; nullopt for "auto" (decided by the container's code).
std::optional<ArithmeticEnvironment> ParseEnvironmentName(const std::string& name);
std::string EnvironmentName(ArithmeticEnvironment environment);

}  // namespace kelvo
