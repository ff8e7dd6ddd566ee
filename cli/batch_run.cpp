#include "cli/batch_run.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "cli/descriptor_budget.h"
#include "cli/job_runner.h"
#include "platform/os/free_descriptors.h"

namespace kelvo {
namespace {

// Files under way per job: enough for the jobs to work in directories of their own where a
// directory holds a thousand files, few enough that what they hold stays small; and at most,
// however many jobs there are.
constexpr size_t kWindowPerJob = 512;
constexpr size_t kLargestWindow = size_t{1} << 15;

}  // namespace

ExitCode FirstFailure(ExitCode so_far, const CommandResult& next) {
  return so_far != ExitCode::kSuccess ? so_far : next.code;
}

ExitCode RunPlanned(BatchPlanner& planner, const InputPaths& inputs, unsigned jobs, bool announce,
                    StatusOutput& status) {
  const size_t count = inputs.size();
  std::unordered_map<size_t, SettleStep> prepared_first;
  for (size_t input : planner.PreparedFirst())
    prepared_first.emplace(input, planner.Prepare(input));
  const size_t window =
      std::max<size_t>(std::min({count, kWindowPerJob * std::max(jobs, 1u), kLargestWindow}), 1);
  std::vector<SettleStep> settles(window);
  std::vector<PlannedFile> plans(window);
  std::vector<CommandResult> results(window);
  uint64_t total = 0;
  for (size_t input = 0; input < count; ++input) total += planner.ExpectedWork(input);
  bool metered = false;  // the bar waits for the first run, after any question of the password
  DescriptorBudget descriptors(FreeDescriptors());
  ExitCode code = ExitCode::kSuccess;
  PipelineSteps steps;
  steps.prepare = [&](size_t input) {
    // Only the values change, the map stays as it is while the workers look into it.
    if (const auto early = prepared_first.find(input); early != prepared_first.end()) {
      settles[input % window] = std::move(early->second);
      return;
    }
    const DescriptorsTaken taken(descriptors, DescriptorBudget::kPerPreparation);
    settles[input % window] = planner.Prepare(input);
  };
  steps.settle = [&](size_t input) {
    std::optional<DescriptorsTaken> asking;
    if (planner.PasswordPending()) asking.emplace(descriptors, DescriptorBudget::kForPassword);
    const PlannedFile& plan = plans[input % window] = std::exchange(settles[input % window], {})();
    asking.reset();
    if (input + 1 == count) planner.Settled();
    const PlannedRun* run = std::get_if<PlannedRun>(&plan);
    // The input's share of the total as the call began gives way to its plan's.
    const uint64_t planned = total - planner.ExpectedWork(input) + (run ? run->size : 0);
    if (run && !metered) {
      status.StartMeter(planned);
      metered = true;
    } else if (metered && planned != total) {
      status.ChangeMeterTotal(planned);
    }
    total = planned;
    return run != nullptr;
  };
  steps.run = [&](size_t input) {
    PlannedRun& run = std::get<PlannedRun>(plans[input % window]);
    const DescriptorsTaken taken(descriptors, DescriptorBudget::kPerRun);
    results[input % window] = run.run(status.progress());
    run.run = nullptr;  // lets go of the files it holds
  };
  steps.report = [&](size_t input) {
    PlannedFile& plan = plans[input % window];
    const PlannedRun* run = std::get_if<PlannedRun>(&plan);
    const CommandResult& result = run ? results[input % window] : std::get<CommandResult>(plan);
    status.Report(result, announce && run ? run->done : "");
    code = FirstFailure(code, result);
    plan = CommandResult();
    results[input % window] = CommandResult();
  };
  steps.hold_reports = [&] { return planner.PasswordPending(); };
  // A run writes in its input's directory (but for the one output -o names).
  steps.group = [&](size_t input) { return inputs.DirectoryOf(input); };
  RunPipeline(count, jobs, window, steps);
  return code;
}

}  // namespace kelvo
