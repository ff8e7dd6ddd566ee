#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/container_opening.h"
#include "container/plain_sum.h"
#include "container/runs/payload_blocks.h"
#include "container/runs/run_steps.h"
#include "container/runs/runs.h"
#include "platform/os/paths.h"

namespace kelvo {
namespace {

// The run reads the header through its block buffer as well: bytes beyond the end are 0.
class BlockReaderSource final : public ByteSource {
 public:
  explicit BlockReaderSource(BlockReader& in) : in_(in) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    for (uint8_t& byte : buffer) byte = in_.ReadByte();
    return buffer.size();
  }

 private:
  BlockReader& in_;
};

// The warnings are the dialogue's questions.
class AskedKeyChoice final : public WarnedKeyChoice {
 public:
  AskedKeyChoice(const CipherKey& key, RunDialogue& dialogue)
      : WarnedKeyChoice(key), dialogue_(dialogue) {}

 private:
  bool ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) override {
    return dialogue_.ReadOtherEnvironment(stored_code, own_code);
  }
  bool ReadWithoutSignature() override { return dialogue_.ReadWithoutSignature(); }

  RunDialogue& dialogue_;
};

// The container past its check bytes, with the key that fits it if any; nullopt when the run
// ends here, said in a box.
std::optional<OpenedContainer> OpenForDeciphering(const CipherKey& key,
                                                  const DecipherRequest& request, InputFile& source,
                                                  BlockReader& in, RunDialogue& dialogue) {
  BlockReaderSource header_source(in);
  AskedKeyChoice choice(key, dialogue);
  Outcome<OpenedContainer, OpeningFailure> opened =
      OpenContainer(header_source, choice, [&source] { return source.RereadFrom(0); });
  if (!opened) return std::nullopt;  // a warning said no
  // Bytes beyond the end read as 0: no verdict drawn from them would be true, and a short HiSec
  // container would even pass as a clean, empty one.
  if (source.Size() < layout::OverheadLength(opened->header.HiSec())) {
    dialogue.Tell(RunNotice::kTruncated);
    return std::nullopt;
  }
  // A HiSec container is kept anyway; any other must be removable if "löschen" is ticked.
  const WipeMode wipe = opened->header.HiSec() ? WipeMode::kKeep : request.wipe;
  if (!DisposalPossible(source, request.enciphered_name, wipe, dialogue)) return std::nullopt;
  return std::move(*opened);
}

// The name to write: the one asked for, or the stored one beside the container.
std::optional<std::string> TargetName(const DecipherRequest& request, const PlainHeader& header,
                                      RunDialogue& dialogue) {
  if (!request.deciphered_name.empty()) return request.deciphered_name;
  const Outcome<std::string> stored = StoredNameToCreate(header.stored_name);
  if (!stored) {
    dialogue.Tell(RunNotice::kBadStoredName);
    return std::nullopt;
  }
  return JoinDirectoryPart(DirectoryPart(request.enciphered_name), *stored);
}

struct PayloadOutcome {
  bool aborted = false;  // ESC, a failed block write or a failed read
  bool sum_ok = true;
};

// The payload into `target`, with the progress dialog (and the HiSec note) on the screen.
PayloadOutcome DecipherIntoTarget(ContainerReader& container, BlockReader& in, OutputFile& target,
                                  uint64_t source_length, const DecipherRequest& request,
                                  BlockSpan write_buffer, RunUser user) {
  BlockWriter out(target, write_buffer, WriteErrorNotice(user.dialogue));
  const int64_t run_length = static_cast<int64_t>(source_length) -
                             static_cast<int64_t>(layout::OverheadLength(container.hisec()));
  user.progress.ShowProgress(ProgressDialogKind::kDecipher, run_length);
  if (container.hisec() && !request.batch) user.dialogue.Tell(RunNotice::kHiSec);
  PayloadOutcome outcome;
  outcome.aborted =
      TransformPayload(in, out, run_length, user.progress,
                       [&container](std::span<const uint8_t> cipher, std::span<uint8_t> plain) {
                         container.Decipher(cipher, plain);
                       }) != PayloadEnd::kDone;
  // An aborted run has no sum worth comparing.
  if (!container.hisec() && !outcome.aborted) outcome.sum_ok = ReadPlainSum(container, in);
  outcome.aborted = outcome.aborted || in.failure().has_value();
  out.FinishWrite(outcome.aborted);
  outcome.aborted = outcome.aborted || out.failed();  // the last block
  user.progress.HideProgress();
  return outcome;
}

// After a clean run. Nothing tells a wrong password in a HiSec container, so its output may
// be garbage and the container the only copy: it stays, and the user is told so.
DisposalEnd DisposeOfContainer(const SourceFile& container, bool hisec, WipeMode mode,
                               BlockSpan write_buffer, RunUser user) {
  if (hisec && mode != WipeMode::kKeep) {
    user.dialogue.Tell(RunNotice::kHiSecKept);
    return {};
  }
  return DisposeSourceAndSay(container, mode, write_buffer, user.progress, user.dialogue);
}

// The result the run ends with, said in its box: the output committed when the run was
// clean, or changed and kept; the container disposed of when it was clean.
int FinishRun(int run_result, OutputFile* target, const SourceFile& disposal, bool hisec,
              const DecipherRequest& request, BlockSpan write_buffer, RunUser user) {
  RunDialogue& dialogue = user.dialogue;
  if (run_result >= kRunAborted) {
    dialogue.Tell(RunNotice::kDecipherAborted);
    return run_result;
  }
  if (run_result >= kRunWrongPassword) {
    dialogue.Tell(RunNotice::kWrongPassword);
    return run_result;
  }
  // Only here does the output replace the target: whole, and on disk.
  const bool keep = run_result == 0 || !dialogue.DeleteChangedOutput();
  if (keep && !target->Commit()) {
    dialogue.Tell(RunNotice::kWriteError);
    dialogue.Tell(RunNotice::kDecipherAborted);
    return kRunAborted + run_result;
  }
  if (run_result != 0) return run_result;
  const DisposalEnd disposed =
      DisposeOfContainer(disposal, hisec, request.wipe, write_buffer, user);
  if (!request.batch) dialogue.Tell(RunNotice::kDecipherDone);
  return disposed.kept() ? kRunDisposalCut : run_result;
}

// The line the run filled is emptied on every way out.
class StoredTargetShown {
 public:
  StoredTargetShown(RunDialogue& dialogue, const std::string& target, bool shown)
      : dialogue_(dialogue), shown_(shown) {
    if (shown_) dialogue_.ShowStoredTarget(target);
  }
  ~StoredTargetShown() {
    if (shown_) dialogue_.ShowStoredTarget("");
  }
  StoredTargetShown(const StoredTargetShown&) = delete;
  StoredTargetShown& operator=(const StoredTargetShown&) = delete;

 private:
  RunDialogue& dialogue_;
  const bool shown_;
};

}  // namespace

std::optional<int> DecipherRun(const CipherKey* key, const DecipherRequest& request,
                               RunBuffers buffers, RunUser user) {
  RunDialogue& dialogue = user.dialogue;
  if (key == nullptr) {
    dialogue.Tell(RunNotice::kNoPassword);
    return std::nullopt;
  }
  std::optional<InputFile> source = OpenRunSource(request.enciphered_name, dialogue);
  if (!source) return std::nullopt;
  const uint64_t source_length = source->Size();
  BlockReader in(*source, source_length, buffers.read);
  std::optional<OpenedContainer> opened = OpenForDeciphering(*key, request, *source, in, dialogue);
  if (!opened) return std::nullopt;
  const std::optional<std::string> target_name = TargetName(request, opened->header, dialogue);
  if (!target_name) return std::nullopt;
  const StoredTargetShown stored_target(dialogue, *target_name, request.deciphered_name.empty());

  ContainerReader& container = opened->key.reader;
  const bool password_ok = container.verdict().password_ok;
  const std::optional<bool> target_exists =
      TargetCleared(*target_name, request.enciphered_name, dialogue);
  if (!target_exists) return std::nullopt;
  // With a wrong password nothing is created: there is nothing worth writing.
  PayloadOutcome payload;
  std::optional<OutputFile> target;
  if (password_ok) {
    target = CreateRunTarget(*target_name, *target_exists, dialogue);
    if (!target) return std::nullopt;
    payload =
        DecipherIntoTarget(container, in, *target, source_length, request, buffers.write, user);
  }
  const SourceFile disposal = SourceFileOf(*source);
  source.reset();
  if (target && payload.aborted)
    target->Discard();  // nothing of it waits on disk behind the messages
  if (in.failure()) dialogue.Tell(RunNotice::kReadError);

  const int run_result = (payload.aborted ? kRunAborted : 0) +
                         (password_ok ? 0 : kRunWrongPassword) +
                         (payload.sum_ok ? 0 : kRunSumDiffers);
  return FinishRun(run_result, target ? &*target : nullptr, disposal, container.hisec(), request,
                   buffers.write, user);
}

}  // namespace kelvo
