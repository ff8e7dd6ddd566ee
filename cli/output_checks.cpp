#include "cli/output_checks.h"

#include "cli/taken_output.h"

namespace kelvo {

CommandResult CheckOutputFile(const std::string& input, const std::optional<FileKey>& input_file,
                              const std::string& output, const EntryId& output_id,
                              const InputSet& read, bool force, const OutputHints& hints) {
  // One look at the output serves every check; an input that was opened is the same file only
  // as an output that exists.
  const std::optional<FileKey> output_file = FileKeyAt(output);
  if (input_file ? output_file == input_file : IsSameFile(input, output)) {
    return CommandResult::Fail(
        ExitCode::kUsage, "input and output are the same file: '" + output + "'", hints.same_file);
  }
  if (CommandResult refused = read.CheckOutput(output, output_file, output_id); !refused.ok()) {
    return refused;
  }
  if (!force && (output_file || EntryExists(output))) return TakenOutput(output, hints.force);
  return CommandResult::Ok();
}

}  // namespace kelvo
