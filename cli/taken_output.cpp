#include "cli/taken_output.h"

#include "platform/os/paths.h"

namespace kelvo {

CommandResult TakenOutput(const std::string& output, const std::string& force_hint) {
  const bool regular = IsRegularFileEntry(output);
  return CommandResult::Fail(ExitCode::kOutputExists, "'" + output + "' already exists",
                             regular ? force_hint
                                     : "it is not a regular file, which --force never replaces: "
                                       "give another output name");
}

}  // namespace kelvo
