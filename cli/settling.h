#pragma once
// A file's plan is made in two steps: its preparation, on any thread, checks what the input
// shows alone; its settling, on the main thread in argument order, checks it against the inputs
// before it and gets the key. A refusal the preparation found waits for its place among the
// settling's checks, so that a file says what the checks in one pass would have said first.

#include <cstddef>
#include <string>
#include <utility>

#include "cli/exit_codes.h"
#include "cli/output_claims.h"
#include "cli/source_disposal.h"
#include "platform/os/paths.h"

namespace kelvo {

// Where the preparation's first refusal came among the checks.
enum class RefusedAt {
  kNowhere,
  kInput,      // the input's own checks, before those against the inputs before it
  kOutput,     // the output's own checks, before its claim
  kBeforeKey,  // after the claim
  kAfterKey,
};

struct Refusal {
  RefusedAt at = RefusedAt::kNowhere;
  CommandResult result;
};

// What every preparation keeps for the settling: the input, and its first refusal.
struct PreparedInput {
  PreparedInput(size_t index, std::string path) : index(index), input(std::move(path)) {}

  size_t index;
  std::string input;
  Refusal refused;
};

// `prepared` refused at `at`: its preparation ends there.
template <class Prepared>
Prepared Refused(Prepared& prepared, RefusedAt at, CommandResult result) {
  prepared.refused = {at, std::move(result)};
  return std::move(prepared);
}

// The settling's checks up to the key: the preparation's own refusal in its place, the same file
// named twice for a disposal, the claim of a file `output` (none: `claims` null).
CommandResult SettleUpToKey(const Refusal& refused, size_t input, const std::string& path,
                            DisposalPlanner& disposals, OutputClaims* claims,
                            const std::string& output, const EntryId& output_id);

}  // namespace kelvo
