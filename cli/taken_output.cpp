#include "cli/taken_output.h"

#include <errno.h>

#include "platform/os/paths.h"

namespace kelvo {

CommandResult TakenOutput(const std::string& output, const std::string& force_hint) {
  const bool regular = IsRegularFileEntry(output);
  return CommandResult::Fail(ExitCode::kOutputExists, "'" + output + "' already exists",
                             regular ? force_hint
                                     : "it is not a regular file, which --force never replaces: "
                                       "give another output name");
}

CommandResult OutputFailure(const Failure& failure) {
  return CommandResult::Fail(
      failure.error_number == EEXIST ? ExitCode::kOutputExists : ExitCode::kFileError,
      failure.message);
}

}  // namespace kelvo
