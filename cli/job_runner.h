#pragma once
// Runs a command's files in parallel and hands them back in argument order.

#include <cstddef>
#include <functional>

namespace kelvo {

// An item's way through RunPipeline. Each step of an item comes after the one before it.
struct PipelineSteps {
  std::function<void(size_t)> prepare;  // on any thread, in any order
  // On the calling thread, in index order: true when the item is to run, false when it is
  // ready to report as it is.
  std::function<bool(size_t)> settle;
  std::function<void(size_t)> run;     // on any thread
  std::function<void(size_t)> report;  // on the calling thread, in index order
  // While it says true, an item's report also waits for the settling of half a window of the
  // items after it (or of all that are left): what those settle may need to say first.
  std::function<bool()> hold_reports = [] { return false; };
  // The item's group (its directory), the items of one group next to each other: the workers
  // run items of different groups where they can, since runs in one directory take turns at
  // its lock.
  std::function<size_t(size_t)> group = [](size_t item) { return item; };
};

// Takes items 0 .. count - 1 through the steps on up to `jobs` threads: a run in a group no
// other thread runs in first, else a preparation, else any run. At most `window` items are
// between the start of their preparation and the end of their report, so what they hold stays
// bounded however many there are: item i starts only once item i - window is reported.
void RunPipeline(size_t count, unsigned jobs, size_t window, const PipelineSteps& steps);

// Calls each(0) .. each(count - 1) on up to `jobs` threads.
void ForEachInParallel(size_t count, unsigned jobs, const std::function<void(size_t)>& each);

}  // namespace kelvo
