#pragma once
// What every file command shares: its files, where the output goes, and how it runs them.

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/password_options.h"
#include "container/runs/dispose_source.h"

namespace kelvo {

struct BatchOptions {
  std::vector<std::string> arguments;  // the files as given ("-": standard input)
  std::string output;                  // -o; one input only
  bool recursive = false;
  unsigned jobs = 0;  // 0: one per processor core
  bool quiet = false;
  bool verbose = false;
  bool preserve = true;  // the input's permission bits and modification time on the output
  WipeMode disposal = WipeMode::kKeep;  // what becomes of each input once its output is on disk
};

// `writes`: the command writes outputs (-o, --no-preserve, --keep, --delete, --zero, --wipe).
void AddBatchOptions(CLI::App& command, BatchOptions& options, bool writes);

// The threads to use.
unsigned JobCount(const BatchOptions& options);

// Arguments are always inputs, so a mistyped second name can never become an output; none
// means standard input (see DefaultToStandardInput). Refuses an output name given together
// with several inputs or a directory walk, and a password on descriptor 0 when standard input
// is an input too (its first line would be taken for the password).
CommandResult CheckArguments(BatchOptions& options, const PasswordOptions& password,
                             std::string_view command);

}  // namespace kelvo
