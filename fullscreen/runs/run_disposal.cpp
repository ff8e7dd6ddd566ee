#include "fullscreen/runs/run_disposal.h"

namespace kelvo {

std::optional<RunNotice> DisposalEndNotice(const DisposalEnd& end) {
  switch (end.refused) {
    case DisposalRefusal::kReplaced:
      return RunNotice::kSourceReplaced;
    case DisposalRefusal::kChanged:
      return RunNotice::kSourceChanged;
    case DisposalRefusal::kLinked:
      return RunNotice::kSourceLinked;
    case DisposalRefusal::kNone:
      break;
  }
  if (end.cut) return RunNotice::kDisposalCut;  // ESC may have come before a pass wrote anything
  if (end.write_error != 0) return RunNotice::kDisposalIncomplete;
  return std::nullopt;
}

DisposalEnd DisposeSourceAndSay(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                                WorkProgress& progress, RunDialogue& dialogue) {
  const DisposalEnd disposed = DisposeSource(source, mode, write_buffer, progress);
  if (const std::optional<RunNotice> shortfall = DisposalEndNotice(disposed)) {
    dialogue.Tell(*shortfall);
  }
  return disposed;
}

}  // namespace kelvo
