#pragma once
// kelvo's exit codes: 0 only when everything asked for succeeded. Listed in --help and README.

#include <string>
#include <vector>

#include "platform/os/outcome.h"

namespace kelvo {

enum class ExitCode : int {
  kSuccess = 0,
  kUsage = 1,             // bad arguments or a refused combination
  kFileError = 2,         // a file cannot be read, created or written (missing, full disk, ...)
  kNotAContainer = 3,     // no "Klv" signature, shorter than a header, unknown environment code
  kWrongPassword = 4,     // the check bytes do not match
  kChangedContainer = 5,  // the checksum does not match, or the container is truncated
  kOutputExists = 6,      // the output exists and --force was not given
  kOtherEnvironment = 7,  // --env names another arithmetic than the container's code
  kPasswordRefused = 8,   // empty, unreadable, or one the key schedule cannot take
};

// A command's end: success, or why not, with an optional hint for the likely mistake.
struct CommandResult {
  ExitCode code = ExitCode::kSuccess;
  std::string message;
  std::string hint;
  std::vector<std::string> notes;  // said on success too

  static CommandResult Ok() { return {}; }
  static CommandResult Fail(ExitCode code, std::string message, std::string hint = "") {
    CommandResult result;
    result.code = code;
    result.message = std::move(message);
    result.hint = std::move(hint);
    return result;
  }
  bool ok() const { return code == ExitCode::kSuccess; }
};

// What a command needs of a file, or the result the file then ends with.
template <class T>
using CommandOutcome = Outcome<T, CommandResult>;

}  // namespace kelvo
