#pragma once
// A command over several files: planned one by one on the main thread (checks, the password,
// the keys), then run in parallel, each reported on its own line in argument order.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/status_output.h"

namespace kelvo {

struct PlannedRun {
  uint64_t size = 0;  // the bytes the run reads and its wipe writes, for the progress bar
  // The run itself; adds what it reads and wipes to `progress`. May run on any thread.
  std::function<CommandResult(std::atomic<uint64_t>& progress)> run;
  std::string done;  // said on success when `announce`
};

// A file's plan, or why it cannot run.
using PlannedFile = std::variant<CommandResult, PlannedRun>;

// Runs the plans; returns 0 when all succeeded, else the code of the first failure in argument
// order. `announce`: say `done` for each success. Under a low limit on open files the runs
// wait for descriptors (descriptor_budget.h).
ExitCode RunPlanned(std::vector<PlannedFile>& plans, unsigned jobs, bool announce,
                    StatusOutput& status);

// The code of a set of results: success, or the first failure's.
ExitCode FirstFailure(ExitCode so_far, const CommandResult& next);

}  // namespace kelvo

namespace kelvo {

// The outputs planned so far, so that two inputs never race for one output, however it is spelt
// (a symbolic link or a bind mount to the same directory included).
class OutputClaims {
 public:
  // Empty when `output` is free (and now claimed); else the input that claimed it first.
  std::string Claim(const std::string& output, const std::string& input);

 private:
  std::unordered_map<std::string, std::string> claims_;  // output's identity, input
};

}  // namespace kelvo
