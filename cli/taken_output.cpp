#include "cli/taken_output.h"

#include <sys/stat.h>

namespace kelvo {

CommandResult TakenOutput(const std::string& output, const std::string& force_hint) {
  struct stat info;
  const bool regular = lstat(output.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  return CommandResult::Fail(ExitCode::kOutputExists, "'" + output + "' already exists",
                             regular ? force_hint
                                     : "it is not a regular file, which --force never replaces: "
                                       "give another output name");
}

}  // namespace kelvo
