#pragma once
// What both full-screen runs ask and tell around the shared steps, each refusal said in its box.

#include <functional>
#include <optional>
#include <string>

#include "cipher/cipher_key.h"
#include "container/runs/dispose_source.h"
#include "container/runs/run_outcome.h"
#include "container/runs/run_questions.h"
#include "fullscreen/runs/run_dialogue.h"
#include "platform/os/input_file.h"

namespace kelvo {

// A run starts with a password accepted (`key` not null) and its source opened; nullopt when
// not, said in its box. Names are CP437, as the main window's lines hold them.
std::optional<InputFile> StartRun(const CipherKey* key, const std::string& name,
                                  RunDialogue& dialogue);

// True when `wipe` can dispose of the source at `path` (UTF-8) once the run is done: "löschen"
// ticked for a file that cannot be removed would end in a kept plaintext.
bool DisposalPossible(const std::string& path, const std::string& name, WipeMode wipe,
                      RunDialogue& dialogue);

// The target's questions: an existing file must be confirmed for overwriting and must not be
// the source; then the target is created, or its open error said.
class TargetQuestions : public RunQuestions {
 public:
  TargetQuestions(RunDialogue& dialogue, std::string source_name)
      : dialogue_(dialogue), source_name_(std::move(source_name)) {}

  void SetTarget(std::string name) { target_ = std::move(name); }
  bool TargetCleared() override;
  Outcome<std::unique_ptr<OutputTarget>> CreateTarget() override;

 protected:
  RunDialogue& dialogue_;

 private:
  std::string source_name_;
  std::string target_;
  bool exists_ = false;
};

// Says why a run that was writing ended without its output, then `aborted`.
void TellCutShort(RunEnd end, RunNotice aborted, RunDialogue& dialogue);

// Says that a block could not be written, as soon as it happens.
std::function<void()> WriteErrorNotice(RunDialogue& dialogue);

}  // namespace kelvo
