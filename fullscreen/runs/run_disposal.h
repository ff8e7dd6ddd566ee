#pragma once
// The full-screen runs' disposal of their source, and what they tell of one that fell short.

#include <optional>

#include "container/runs/dispose_source.h"
#include "fullscreen/runs/run_dialogue.h"

namespace kelvo {

// What a disposal that did not go as asked leaves; none when it did.
std::optional<RunNotice> DisposalEndNotice(const DisposalEnd& end);
// The same for the editions' runs, which tell what fell short.
DisposalEnd DisposeSourceAndSay(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                                WorkProgress& progress, RunDialogue& dialogue);

}  // namespace kelvo
