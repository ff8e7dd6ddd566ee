#pragma once
// Where a command takes its password from: a file, a descriptor, an environment variable or the
// terminal; never the command line, where other users could read it.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "platform/os/secret.h"

namespace kelvo {

struct PasswordOptions {
  std::string file;
  std::optional<int> fd;
  std::string variable;  // --password-env
  bool once = false;     // ask only once on the terminal, also when enciphering
  // A command with two passwords tells them apart: "new-password" gives --new-password-file
  // and the others; `name` is what the prompt and the messages call it.
  std::string prefix = "password";
  std::string name = "password";
};

// --password-file, --password-fd and --password-env (named by the prefix), at most one of them.
void AddPasswordSources(CLI::App& command, PasswordOptions& options);
// The sources and --once.
void AddPasswordOptions(CLI::App& command, PasswordOptions& options);

struct ObtainedPassword {
  Secret password;
  std::optional<std::string> warning;  // a short one typed at the terminal for enciphering
};

// The password as code page 437 bytes, or why there is none to use; asked twice on the
// terminal when `confirm` and not --once.
CommandOutcome<ObtainedPassword> ObtainPassword(const PasswordOptions& options, bool confirm);

}  // namespace kelvo
