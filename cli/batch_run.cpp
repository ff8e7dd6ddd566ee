#include "cli/batch_run.h"

#include "cli/descriptor_budget.h"
#include "cli/job_runner.h"
#include "platform/os/free_descriptors.h"
#include "platform/os/paths.h"

namespace kelvo {

ExitCode FirstFailure(ExitCode so_far, const CommandResult& next) {
  return so_far != ExitCode::kSuccess ? so_far : next.code;
}

ExitCode RunPlanned(std::vector<PlannedFile>& plans, unsigned jobs, bool announce,
                    StatusOutput& status) {
  uint64_t total = 0;
  for (const PlannedFile& plan : plans) {
    if (const PlannedRun* run = std::get_if<PlannedRun>(&plan)) total += run->size;
  }
  status.StartMeter(total);
  DescriptorBudget descriptors(FreeDescriptors());
  ExitCode code = ExitCode::kSuccess;
  RunInOrder(
      plans.size(), jobs,
      [&](size_t i) {
        if (PlannedRun* run = std::get_if<PlannedRun>(&plans[i])) {
          const DescriptorsTaken taken(descriptors);
          CommandResult result = run->run(status.progress());
          run->run = nullptr;  // lets go of the files it holds
          return result;
        }
        return std::get<CommandResult>(plans[i]);
      },
      [&](size_t i, const CommandResult& result) {
        const PlannedRun* run = std::get_if<PlannedRun>(&plans[i]);
        status.Report(result, announce && run ? run->done : "");
        code = FirstFailure(code, result);
      });
  return code;
}

}  // namespace kelvo

namespace kelvo {

std::string OutputClaims::Claim(const std::string& output, const std::string& input) {
  const auto [claimed, inserted] =
      claims_.try_emplace(EntryKey(output), input);  // one output however it is spelt
  return inserted ? "" : claimed->second;
}

}  // namespace kelvo
