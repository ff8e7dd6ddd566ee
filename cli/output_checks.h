#pragma once
// The checks of a file output that need no other input of the call: it is not its own input,
// nor a file the call reads, nor a file that exists (unless --force). Whose output it is comes
// later, at the settling (output_claims.h).

#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "cli/input_set.h"
#include "platform/os/file_identity.h"
#include "platform/os/paths.h"

namespace kelvo {

struct OutputHints {
  std::string same_file;  // for an output that is the input
  std::string force;      // for an output that exists
};

// `input_file`: the input as it was opened, none for standard input; `output_id`: EntryIdOf
// `output`.
CommandResult CheckOutputFile(const std::string& input, const std::optional<FileKey>& input_file,
                              const std::string& output, const EntryId& output_id,
                              const InputSet& read, bool force, const OutputHints& hints);

}  // namespace kelvo
