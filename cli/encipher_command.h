#pragma once

#include <optional>
#include <string>

#include "cli/batch_options.h"
#include "cli/exit_codes.h"
#include "cli/password_options.h"
#include "cli/status_output.h"

namespace kelvo {

struct EncipherOptions {
  bool hisec = false;
  std::string environment = "x87";
  std::optional<std::string> stored_name;  // nullopt: the input's own name
  bool force = false;
  std::string keyref;  // a container the password must open before anything is enciphered
  BatchOptions batch;  // default output: the input's path with ".klv" added
  PasswordOptions password;
};

void AddEncipherCommand(CLI::App& app, EncipherOptions& options);
ExitCode RunEncipher(EncipherOptions& options, StatusOutput& status);

}  // namespace kelvo
