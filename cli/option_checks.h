#pragma once
// Checks of option values whose failures read as people write them: "--jobs must be at least
// 1", not the range of a double.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace kelvo {

// A whole number from `minimum` to INT_MAX.
CLI::Validator AtLeast(long minimum);

// One of `choices`, exactly.
CLI::Validator OneOf(std::vector<std::string> choices);

}  // namespace kelvo
