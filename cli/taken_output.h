#pragma once
// The refusal of an output name that is already taken.

#include <string>

#include "cli/exit_codes.h"

namespace kelvo {

// Code 6 with `force_hint` for a regular file. --force replaces nothing else (a directory, a
// symbolic link, a device), so for those the hint asks for another name instead.
CommandResult TakenOutput(const std::string& output, const std::string& force_hint);

}  // namespace kelvo
