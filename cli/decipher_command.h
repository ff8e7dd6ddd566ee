#pragma once

#include <string>

#include "cli/exit_codes.h"
#include "cli/password_options.h"

namespace kelvo {

struct DecipherOptions {
  std::string environment = "auto";
  bool force = false;
  std::string input;
  std::string output;  // empty: the stored name, in the container's directory
  PasswordOptions password;
};

void AddDecipherCommand(CLI::App& app, DecipherOptions& options);
CommandResult RunDecipher(const DecipherOptions& options);

}  // namespace kelvo
