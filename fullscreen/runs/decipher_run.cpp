#include "container/runs/file_run.h"
#include "fullscreen/runs/block_pass.h"
#include "fullscreen/runs/run_disposal.h"
#include "fullscreen/runs/run_steps.h"
#include "fullscreen/runs/runs.h"
#include "platform/os/paths.h"

namespace kelvo {
namespace {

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

// Once the header is read: the container must be removable if "löschen" is ticked (a HiSec
// container is kept anyway), and the target is the name asked for or the stored one beside
// the container, shown in the empty line while the run lasts.
class DecipherQuestions final : public TargetQuestions {
 public:
  // `source_path`: the container as it was opened.
  DecipherQuestions(const DecipherRequest& request, std::string source_path, RunDialogue& dialogue)
      : TargetQuestions(dialogue, request.enciphered_name),
        request_(request),
        source_path_(std::move(source_path)) {}
  ~DecipherQuestions() override {
    if (shown_) dialogue_.ShowStoredTarget("");
  }
  DecipherQuestions(const DecipherQuestions&) = delete;
  DecipherQuestions& operator=(const DecipherQuestions&) = delete;

  bool ContainerOpened(const PlainHeader& header) override {
    const WipeMode wipe = header.HiSec() ? WipeMode::kKeep : request_.wipe;
    if (!DisposalPossible(source_path_, request_.enciphered_name, wipe, dialogue_)) return false;
    if (!request_.deciphered_name.empty()) {
      SetTarget(request_.deciphered_name);
      return true;
    }
    const Outcome<std::string> stored = StoredNameToCreate(header.stored_name);
    if (!stored) {
      dialogue_.Tell(RunNotice::kBadStoredName);
      return false;
    }
    const std::string target = JoinDirectoryPart(DirectoryPart(request_.enciphered_name), *stored);
    SetTarget(target);
    dialogue_.ShowStoredTarget(target);
    shown_ = true;
    return true;
  }
  bool KeepChangedOutput() override { return !dialogue_.DeleteChangedOutput(); }

 private:
  const DecipherRequest& request_;
  const std::string source_path_;
  bool shown_ = false;
};

// The outcome said in its box. Nothing tells a wrong password in a HiSec container, so its
// output may be garbage and the container the only copy: it stays, and the user is told so.
void Finish(RunOutcome& outcome, const DecipherRequest& request, BlockSpan write_buffer,
            RunUser user) {
  RunDialogue& dialogue = user.dialogue;
  if (outcome.aborted()) {
    TellCutShort(outcome.end, RunNotice::kDecipherAborted, dialogue);
    return;
  }
  switch (outcome.end) {
    case RunEnd::kTruncated:
      dialogue.Tell(RunNotice::kTruncated);
      return;
    case RunEnd::kWrongPassword:
      dialogue.Tell(RunNotice::kWrongPassword);
      return;
    case RunEnd::kDone:
      break;
    default:
      return;  // refused, or a changed container whose output the user decided on
  }
  if (outcome.header->HiSec() && request.wipe != WipeMode::kKeep) {
    dialogue.Tell(RunNotice::kHiSecKept);
  } else {
    outcome.disposal =
        DisposeSourceAndSay(*outcome.source, request.wipe, write_buffer, user.progress, dialogue);
  }
  if (!request.batch) dialogue.Tell(RunNotice::kDecipherDone);
}

}  // namespace

RunOutcome DecipherRun(const CipherKey* key, const DecipherRequest& request, RunBuffers buffers,
                       RunUser user) {
  RunDialogue& dialogue = user.dialogue;
  std::optional<InputFile> source = StartRun(key, request.enciphered_name, dialogue);
  if (!source) return {};
  // The stored name stays in the window until the last box of the run is gone.
  DecipherQuestions questions(request, source->path(), dialogue);
  RunOutcome outcome;
  {
    AskedKeyChoice choice(*key, dialogue);
    BlockPass pass(*source, buffers, user, request.batch);
    outcome = DecipherFile(choice, &*source, pass, questions);
  }
  source.reset();  // closed before its disposal
  Finish(outcome, request, buffers.write, user);
  return outcome;
}

}  // namespace kelvo
