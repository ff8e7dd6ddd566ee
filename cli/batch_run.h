#pragma once
// A command over several files, each planned in two steps (what its input alone shows, on any
// thread; then, in argument order on the main thread, what depends on the inputs before it and
// the key), then run in parallel, each reported on its own line in argument order. Planning,
// running and reporting overlap, and only a bounded window of files is under way at a time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/input_paths.h"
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

// The second step of a file's plan, which settles it on the main thread.
using SettleStep = std::function<PlannedFile()>;

// What a command does with each of its inputs, numbered in argument order.
class BatchPlanner {
 public:
  virtual ~BatchPlanner() = default;

  // The input's run as the call began, for the progress bar before the input is planned: its
  // size, and what its disposal writes.
  virtual uint64_t ExpectedWork(size_t input) const = 0;
  // The inputs to prepare, in this order, before anything runs: what they show might
  // otherwise depend on what an earlier run has done.
  virtual std::vector<size_t> PreparedFirst() const = 0;
  // The first step, on any thread and in any order: the checks of the input alone. The step
  // it gives back runs on the main thread in argument order: the checks against the inputs
  // before (which output is whose, which file is disposed of), then the key, which may ask for
  // the password.
  virtual SettleStep Prepare(size_t input) = 0;
  // True while a settling to come may still ask for the password, or warn of it.
  virtual bool PasswordPending() const = 0;
  // Every input is settled.
  virtual void Settled() = 0;
};

// Plans, runs and reports the inputs; returns 0 when all succeeded, else the code of the first
// failure in argument order. `announce`: say `done` for each success. Under a low limit on
// open files the runs wait for descriptors (descriptor_budget.h).
ExitCode RunPlanned(BatchPlanner& planner, const InputPaths& inputs, unsigned jobs, bool announce,
                    StatusOutput& status);

// The code of a set of results: success, or the first failure's.
ExitCode FirstFailure(ExitCode so_far, const CommandResult& next);

}  // namespace kelvo
