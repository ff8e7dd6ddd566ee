#pragma once

#include <string>

#include "cli/exit_codes.h"
#include "cli/password_options.h"

namespace kelvo {

struct EncipherOptions {
  bool hisec = false;
  std::string environment = "x87";
  std::string stored_name;  // empty: the input's own name
  bool force = false;
  std::string input;
  std::string output;  // empty: the input's path with ".klv" added
  PasswordOptions password;
};

void AddEncipherCommand(CLI::App& app, EncipherOptions& options);
CommandResult RunEncipher(const EncipherOptions& options);

}  // namespace kelvo
