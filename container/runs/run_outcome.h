#pragma once
// What one file's run ended in, the same for every program; each says it in its own words and
// turns it into its own exit code.

#include <optional>

#include "container/plain_header.h"
#include "container/runs/dispose_source.h"
#include "platform/os/outcome.h"

namespace kelvo {

enum class RunEnd {
  kDone,
  kRefused,        // before anything was written: a question was answered no, or a guard said no
  kNoTarget,       // the output could not be created
  kStopped,        // the user stopped it
  kReadFailed,     // a read failed, or the source ended before the size it had at its open
  kWriteFailed,    // a write of the output failed
  kCommitFailed,   // the output was written whole but could not be made final
  kSourceChanged,  // the source is no longer the file as it was read: its output stays unwritten
  kEndsInHeader,   // the container ends inside its header or check bytes
  kTruncated,      // the container ends before its checksum
  kWrongPassword,
  kSumDiffers,  // a changed container: its output stays only where the program kept it
};

struct RunOutcome {
  RunEnd end = RunEnd::kRefused;
  std::optional<Failure> failure;     // the system's reason, for the ends that have one
  std::optional<PlainHeader> header;  // deciphering: the plain header, once it was read whole
  bool other_last_bits = false;       // the key that fit was found for another processor family
  bool output_kept = false;           // kSumDiffers: the program kept the output, now final
  // After kDone from a file: the file as the run read it, for the disposal that may follow.
  std::optional<SourceFile> source;
  DisposalEnd disposal;  // what that disposal did, once the program has disposed of it

  // Cut short while it wrote: nothing of its output remains.
  bool aborted() const {
    return end == RunEnd::kStopped || end == RunEnd::kReadFailed || end == RunEnd::kWriteFailed ||
           end == RunEnd::kCommitFailed || end == RunEnd::kSourceChanged;
  }
};

}  // namespace kelvo
