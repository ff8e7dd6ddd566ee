#pragma once
// kelvo's word for a run that failed on its files, the system's reason given.

#include "cli/exit_codes.h"
#include "container/runs/run_outcome.h"

namespace kelvo {

// For the ends that carry a failure (the output not created, a read, write or commit that
// failed, a source changed while it was read): exit code 2 with the failure's message, or 6
// when another took the output's name first.
CommandResult FileFailure(const RunOutcome& outcome);

}  // namespace kelvo
