#pragma once

#include <string>

#include "cli/batch_options.h"
#include "cli/exit_codes.h"
#include "cli/password_options.h"
#include "cli/status_output.h"

namespace kelvo {

struct DecipherOptions {
  std::string environment = "auto";
  bool force = false;
  bool verify = false;  // check password and checksum, write nothing
  BatchOptions batch;   // default output: the stored name, in the container's directory
  PasswordOptions password;
};

void AddDecipherCommand(CLI::App& app, DecipherOptions& options);
// kelvo verify: decipher's checks and exit codes, with nothing written.
void AddVerifyCommand(CLI::App& app, DecipherOptions& options);
ExitCode RunDecipher(DecipherOptions& options, StatusOutput& status);

}  // namespace kelvo
