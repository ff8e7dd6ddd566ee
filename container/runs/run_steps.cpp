/*
 * Opens, checks and creates the files of a run, turning each failure into a box and an empty or
 * false result. The caller need only stop on such a result, since the user has already been told.
 * Names arrive in CP437 and are converted to UTF-8 for the file system, while the dialogue gets
 * them unconverted.
 */
#include "container/runs/run_steps.h"

#include "container/runs/disposal_blocker.h"
#include "platform/os/code_page.h"
#include "platform/os/paths.h"

namespace kelvo {

std::optional<InputFile> OpenRunSource(const std::string& name, RunDialogue& dialogue) {
  Outcome<InputFile> opened = InputFile::Open(Cp437ToUtf8(name));
  if (!opened) {
    dialogue.OpenErrorMessage(name);
    return std::nullopt;
  }
  return std::move(*opened);
}

bool DisposalPossible(const InputFile& source, const std::string& name, WipeMode wipe,
                      RunDialogue& dialogue) {
  // Zero means that nothing blocks the disposal.
  if (DisposalBlocker(source.path(), wipe) == 0) return true;
  dialogue.OpenErrorMessage(name);
  return false;
}

std::optional<bool> TargetCleared(const std::string& name, const std::string& source_name,
                                  RunDialogue& dialogue) {
  const bool exists = EntryExists(Cp437ToUtf8(name));
  // A name not yet taken raises no question. Otherwise the same-name check runs only after a yes
  // to overwriting.
  if (exists && (!dialogue.ConfirmOverwrite(name) || dialogue.SameNameCheck(source_name, name))) {
    return std::nullopt;
  }
  // False is a valid answer here, a new file; callers must test the optional itself, then pass the
  // value on to CreateRunTarget.
  return exists;
}

std::optional<OutputFile> CreateRunTarget(const std::string& name, bool exists,
                                          RunDialogue& dialogue) {
  Outcome<OutputFile> created = OutputFile::Create(Cp437ToUtf8(name), exists);
  if (!created) {
    dialogue.OpenErrorMessage(name);
    return std::nullopt;
  }
  return std::move(*created);
}

std::function<void()> WriteErrorNotice(RunDialogue& dialogue) {
  return [&dialogue] { dialogue.Tell(RunNotice::kWriteError); };
}

}  // namespace kelvo
