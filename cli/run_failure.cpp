#include "cli/run_failure.h"

#include "cli/taken_output.h"

namespace kelvo {

CommandResult FileFailure(const RunOutcome& outcome) {
  const std::string message = outcome.failure ? outcome.failure->message : "the run failed";
  if (outcome.end == RunEnd::kSourceChanged) {
    return CommandResult::Fail(ExitCode::kFileError, message + "; nothing written",
                               "run it again once nothing else writes to it");
  }
  if (outcome.failure &&
      (outcome.end == RunEnd::kNoTarget || outcome.end == RunEnd::kCommitFailed)) {
    return OutputFailure(*outcome.failure);
  }
  return CommandResult::Fail(ExitCode::kFileError, message);
}

}  // namespace kelvo
