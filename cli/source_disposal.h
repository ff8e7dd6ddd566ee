#pragma once
// What becomes of each input once its output is safely on disk: kept (the default), deleted,
// zero-filled or wiped with the passes of the full-screen edition, then deleted.

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "cli/input_set.h"
#include "container/runs/dispose_source.h"
#include "platform/os/file_identity.h"

namespace kelvo {

// --keep, --delete, --zero and --wipe; at most one of them.
void AddDisposalOptions(CLI::App& command, WipeMode& mode);

// The option that asks for `mode`, for messages ("--wipe").
std::string DisposalOption(WipeMode mode);

// One run's disposal, planned before the run.
struct PlannedDisposal {
  WipeMode mode = WipeMode::kKeep;
  SourceFile source;  // the file the run is to read, as planned
  uint64_t work = 0;  // the bytes the passes write, for the progress bar

  // Said after "IN -> OUT" on success: "" when the source is kept.
  std::string Said() const;
  // Once the run's output is committed: disposes of `read`, the source as the run opened it,
  // adding what the passes write to `progress`. `done` when the source is gone (or kept); else
  // `done` with a warning and exit code 2. The output stays either way.
  CommandResult Apply(CommandResult done, const std::string& output, const SourceFile& read,
                      std::atomic<uint64_t>& progress) const;
};

// Plans the disposals of one call, refusing before anything is written what could not be
// disposed of safely.
class DisposalPlanner {
 public:
  // `read` must outlive the planner.
  DisposalPlanner(WipeMode mode, const InputSet& read) : mode_(mode), read_(read) {}

  // What the run of `input` reads and its disposal writes, as the call began.
  uint64_t ExpectedWork(size_t input) const {
    return read_.SizeAtStart(input) + WipeWork(mode_, read_.SizeAtStart(input));
  }
  // The inputs to plan before any disposal happens: every name of a file after its first.
  std::vector<size_t> PlannedFirst() const;

  // Any thread. `file`: the input as it was opened (none for standard input); `size`: its
  // length; `to_file`: the output is a file (standard output is never safely on disk).
  // Refuses standard input, an output to standard output and a symbolic link (what it leads to
  // is not the argument's own file).
  CommandOutcome<PlannedDisposal> Plan(const std::string& input,
                                       const std::optional<SourceFile>& file, uint64_t size,
                                       bool to_file) const;
  // At the settling of `input` (its path), in argument order, once its disposal is planned:
  // refuses a file that an earlier input names too (its wipe would overwrite what the other
  // run reads).
  CommandResult Settle(size_t input, const std::string& path);

 private:
  const WipeMode mode_;
  const InputSet& read_;
  std::map<FileKey, std::string> planned_;  // a file several inputs name, the first planned
};

}  // namespace kelvo
