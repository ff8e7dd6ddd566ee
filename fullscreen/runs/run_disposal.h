#pragma once
// The full-screen runs' disposal of their source, and what they tell of one that fell short.

#include "container/runs/dispose_source.h"
#include "fullscreen/runs/run_dialogue.h"

namespace kelvo {

// DisposeSource for the editions' runs, which tell what fell short.
DisposalEnd DisposeSourceAndSay(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                                WorkProgress& progress, RunDialogue& dialogue);

}  // namespace kelvo
