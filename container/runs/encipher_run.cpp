#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/container_writer.h"
#include "container/plain_sum.h"
#include "container/runs/payload_blocks.h"
#include "container/runs/run_steps.h"
#include "container/runs/runs.h"
#include "platform/os/paths.h"

namespace kelvo {
namespace {

// The container into `target`, with the progress dialog on the screen; true when it was cut
// short (ESC, a failed read or a failed write) and the output discarded.
bool EncipherIntoTarget(const CipherKey& key, const EncipherRequest& request, InputFile& source,
                        OutputFile& target, RunBuffers buffers, RunUser user) {
  const int64_t run_length = static_cast<int64_t>(source.Size());
  BlockReader in(source, source.Size(), buffers.read);
  BlockWriter out(target, buffers.write, WriteErrorNotice(user.dialogue));
  ContainerWriter container(key, request.hisec, MakeStoredName(NamePart(request.original_name)));
  for (uint8_t byte : container.Header()) out.WriteByte(byte);

  user.progress.ShowProgress(ProgressDialogKind::kEncipher, run_length);
  // A failed block already discarded the output: reading on would be for nothing.
  bool aborted =
      TransformPayload(in, out, run_length, user.progress,
                       [&container](std::span<const uint8_t> plain, std::span<uint8_t> cipher) {
                         container.Encipher(plain, cipher);
                       }) != PayloadEnd::kDone;
  WritePlainSum(container, out);
  aborted = aborted || out.failed() || in.failure().has_value();
  out.FinishWrite(aborted);
  aborted = aborted || out.failed();  // the last block
  user.progress.HideProgress();
  if (aborted) target.Discard();  // nothing of it waits on disk behind the messages
  if (in.failure()) user.dialogue.Tell(RunNotice::kReadError);
  return aborted;
}

}  // namespace

EncipherEnd EncipherRun(const CipherKey* key, const EncipherRequest& request, RunBuffers buffers,
                        RunUser user) {
  RunDialogue& dialogue = user.dialogue;
  if (key == nullptr) {
    dialogue.Tell(RunNotice::kNoPassword);
    return EncipherEnd::kNotStarted;
  }
  std::optional<InputFile> source = OpenRunSource(request.original_name, dialogue);
  if (!source || !DisposalPossible(*source, request.original_name, request.wipe, dialogue)) {
    return EncipherEnd::kNotStarted;
  }
  const std::optional<bool> target_exists =
      TargetCleared(request.enciphered_name, request.original_name, dialogue);
  if (!target_exists) return EncipherEnd::kNotStarted;
  std::optional<OutputFile> target =
      CreateRunTarget(request.enciphered_name, *target_exists, dialogue);
  if (!target) return EncipherEnd::kNotStarted;

  bool aborted = EncipherIntoTarget(*key, request, *source, *target, buffers, user);
  const SourceFile disposal = SourceFileOf(*source);
  source.reset();
  if (!aborted && !target->Commit()) {
    dialogue.Tell(RunNotice::kWriteError);
    aborted = true;
  }
  if (aborted) {
    dialogue.Tell(RunNotice::kEncipherAborted);
    return EncipherEnd::kAborted;  // the temporary goes with `target`
  }
  const DisposalEnd disposed =
      DisposeSourceAndSay(disposal, request.wipe, buffers.write, user.progress, dialogue);
  if (!request.batch) dialogue.Tell(RunNotice::kEncipherDone);
  return disposed.kept() ? EncipherEnd::kDisposalCut : EncipherEnd::kDone;
}

}  // namespace kelvo
