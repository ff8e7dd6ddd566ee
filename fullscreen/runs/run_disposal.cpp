/*
 * Runs the disposal and has the dialogue tell one that fell short; the caller gets the end either
 * way.
 */
#include "fullscreen/runs/run_disposal.h"

namespace kelvo {

DisposalEnd DisposeSourceAndSay(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                                WorkProgress& progress, RunDialogue& dialogue) {
  const DisposalEnd disposed = DisposeSource(source, mode, write_buffer, progress);
  if (!disposed.complete()) dialogue.TellDisposalEnd(disposed);
  return disposed;
}

}  // namespace kelvo
