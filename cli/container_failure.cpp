/*
 * Turns the way a container's run ended into an exit code and a message naming the input. Ends
 * that say something about the container or the password are worded here; the remaining ones go to
 * FileFailure.
 */
#include "cli/container_failure.h"

#include "cli/run_failure.h"
#include "platform/os/system_failure.h"

namespace kelvo {

CommandResult ContainerFailure(const RunOutcome& outcome, const std::string& input,
                               const std::string& after) {
  const std::string changed = "changed container: '" + input + "' ";
  switch (outcome.end) {
    case RunEnd::kRefused:
      return CommandResult::Fail(ExitCode::kFileError,
                                 Quoted(input) + " has another header than when the call began");
    // `after` is left out here; only the two checksum cases below append it.
    case RunEnd::kEndsInHeader:
      return CommandResult::Fail(ExitCode::kChangedContainer, changed + "ends inside its header");
    case RunEnd::kTruncated:
      return CommandResult::Fail(ExitCode::kChangedContainer,
                                 changed + "ends before its checksum" + after);
    case RunEnd::kSumDiffers:
      return CommandResult::Fail(ExitCode::kChangedContainer,
                                 changed + "fails its checksum" + after);
    case RunEnd::kWrongPassword:
      return CommandResult::Fail(ExitCode::kWrongPassword, "wrong password for '" + input + "'");
    default:
      return FileFailure(outcome);
  }
}

}  // namespace kelvo
