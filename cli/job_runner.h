#pragma once
// Runs a command's files in parallel and hands the results back in argument order.

#include <cstddef>
#include <functional>

#include "cli/exit_codes.h"

namespace kelvo {

// Runs task(0) .. task(count - 1) on up to `jobs` threads. report(i, result) is called on the
// calling thread in index order, each as soon as it and every earlier task are done.
void RunInOrder(size_t count, unsigned jobs, const std::function<CommandResult(size_t)>& task,
                const std::function<void(size_t, const CommandResult&)>& report);

}  // namespace kelvo
