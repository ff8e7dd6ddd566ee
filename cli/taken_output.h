#pragma once
// The refusal of an output name that is already taken, when planned or when a run finds it so.

#include <string>

#include "cli/exit_codes.h"
#include "platform/os/outcome.h"

namespace kelvo {

// Code 6 with `force_hint` for a regular file. --force replaces nothing else (a directory, a
// symbolic link, a device), so for those the hint asks for another name instead.
CommandResult TakenOutput(const std::string& output, const std::string& force_hint);

// A run's output that could not be created or committed: code 6 when another took its name
// after the call was planned (another kelvo that committed first), else code 2.
CommandResult OutputFailure(const Failure& failure);

}  // namespace kelvo
