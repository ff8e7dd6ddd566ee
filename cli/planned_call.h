#pragma once
// A file command's call: its files planned one by one on the main thread, then run.

#include <string>
#include <vector>

#include "cli/batch_options.h"
#include "cli/batch_run.h"

namespace kelvo {

// Plans each of `paths` (planner.Plan), lets the planner forget its passwords (planner.Done),
// then runs the plans. Each success is said with -v, for several files, or when `announce`.
template <class Planner>
ExitCode PlanAndRun(Planner& planner, const std::vector<std::string>& paths,
                    const BatchOptions& batch, bool announce, StatusOutput& status) {
  std::vector<PlannedFile> plans;
  for (const std::string& path : paths) plans.push_back(planner.Plan(path));
  planner.Done();
  return RunPlanned(plans, JobCount(batch), announce || batch.verbose || plans.size() > 1, status);
}

}  // namespace kelvo
