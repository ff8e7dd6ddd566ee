/*
 * Holds the opening checks, the target's questions and the closing words that the runs share.
 * TargetQuestions needs its name first, then TargetCleared, then CreateTarget, because the second
 * leaves in exists_ what the third passes on. Names stay CP437 for the dialogue and become UTF-8
 * for the file system.
 */
#include "fullscreen/runs/run_steps.h"

#include "container/runs/disposal_blocker.h"
#include "platform/os/code_page.h"
#include "platform/os/paths.h"

namespace kelvo {

std::optional<InputFile> StartRun(const CipherKey* key, const std::string& name,
                                  RunDialogue& dialogue) {
  if (key == nullptr) {
    dialogue.Tell(RunNotice::kNoPassword);
    return std::nullopt;
  }
  Outcome<InputFile> opened = InputFile::Open(Cp437ToUtf8(name));
  if (!opened) {
    dialogue.OpenErrorMessage(name);
    return std::nullopt;
  }
  return std::move(*opened);
}

bool DisposalPossible(const std::string& path, const std::string& name, WipeMode wipe,
                      RunDialogue& dialogue) {
  if (DisposalBlocker(path, wipe) == 0) return true;
  dialogue.OpenErrorMessage(name);
  return false;
}

// A target that does not exist needs no question. An existing one is confirmed first and only then
// compared with the source, so a user who declines to overwrite sees no second box.
bool TargetQuestions::TargetCleared() {
  exists_ = EntryExists(Cp437ToUtf8(target_));
  return !exists_ ||
         (dialogue_.ConfirmOverwrite(target_) && !dialogue_.SameNameCheck(source_name_, target_));
}

Outcome<std::unique_ptr<OutputTarget>> TargetQuestions::CreateTarget() {
  Outcome<std::unique_ptr<OutputTarget>> created =
      OpenOutputTarget(OutputKind::kFile, Cp437ToUtf8(target_), exists_, std::nullopt);
  if (!created) dialogue_.OpenErrorMessage(target_);
  return created;
}

void TellCutShort(RunEnd end, RunNotice aborted, RunDialogue& dialogue) {
  switch (end) {
    case RunEnd::kReadFailed:
      dialogue.Tell(RunNotice::kReadError);
      break;
    case RunEnd::kCommitFailed:
      dialogue.Tell(RunNotice::kWriteError);
      break;
    case RunEnd::kSourceChanged:
      dialogue.Tell(RunNotice::kSourceChanged);
      break;
    default:
      break;  // a failed block write was said when it failed; ESC needs no word
  }
  dialogue.Tell(aborted);
}

std::function<void()> WriteErrorNotice(RunDialogue& dialogue) {
  // The dialogue is captured by reference and must outlive the returned function.
  return [&dialogue] { dialogue.Tell(RunNotice::kWriteError); };
}

}  // namespace kelvo
