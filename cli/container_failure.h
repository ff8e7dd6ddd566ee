#pragma once
// kelvo's word for a container's run that did not end well.

#include <string>

#include "cli/exit_codes.h"
#include "container/runs/run_outcome.h"

namespace kelvo {

// A wrong password (4), a changed container (5; `after` follows what is wrong with it, as
// "; nothing written"), a header other than the one planned (2), or the system's reason.
CommandResult ContainerFailure(const RunOutcome& outcome, const std::string& input,
                               const std::string& after);

}  // namespace kelvo
