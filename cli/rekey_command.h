#pragma once

#include <string>

#include "cli/batch_options.h"
#include "cli/exit_codes.h"
#include "cli/password_options.h"
#include "cli/status_output.h"

namespace kelvo {

struct RekeyOptions {
  BatchOptions batch;        // the containers, each replaced by its new container
  PasswordOptions password;  // the old one
  PasswordOptions new_password;
};

void AddRekeyCommand(CLI::App& app, RekeyOptions& options);
ExitCode RunRekey(RekeyOptions& options, StatusOutput& status);

}  // namespace kelvo
