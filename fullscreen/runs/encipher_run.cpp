/*
 * Checks the key, the source and whether it can be removed before anything is written, enciphers
 * through a block pass, then disposes of the source. Disposal follows only a finished run, so an
 * aborted or refused one leaves the original in place.
 */
#include "container/runs/file_run.h"
#include "fullscreen/runs/block_pass.h"
#include "fullscreen/runs/run_disposal.h"
#include "fullscreen/runs/run_steps.h"
#include "fullscreen/runs/runs.h"
#include "platform/os/paths.h"

namespace kelvo {

RunOutcome EncipherRun(const CipherKey* key, const EncipherRequest& request, RunBuffers buffers,
                       RunUser user) {
  RunDialogue& dialogue = user.dialogue;
  std::optional<InputFile> source = StartRun(key, request.original_name, dialogue);
  if (!source || !DisposalPossible(source->path(), request.original_name, request.wipe, dialogue)) {
    return {};
  }
  TargetQuestions questions(dialogue, request.original_name);
  questions.SetTarget(request.enciphered_name);
  // StartRun has refused a null key by now. Only the name part is stored, without the directory.
  ContainerWriter writer(*key, request.hisec, MakeStoredName(NamePart(request.original_name)));
  RunOutcome outcome;
  {
    // The inner block ends the pass while the source it refers to still exists.
    BlockPass pass(*source, buffers, user, request.batch);
    outcome = EncipherFile(writer, &*source, pass, questions);
  }
  source.reset();  // closed before its disposal
  if (outcome.aborted()) {
    TellCutShort(outcome.end, RunNotice::kEncipherAborted, dialogue);
  } else if (outcome.end == RunEnd::kDone) {
    outcome.disposal =
        DisposeSourceAndSay(*outcome.source, request.wipe, buffers.write, user.progress, dialogue);
    if (!request.batch) dialogue.Tell(RunNotice::kEncipherDone);
  }
  return outcome;
}

}  // namespace kelvo
