#pragma once
// The steps both runs take before they write, each refusal said in its box.

#include <functional>
#include <optional>
#include <string>

#include "container/runs/dispose_source.h"
#include "container/runs/run_dialogue.h"
#include "platform/os/input_file.h"
#include "platform/os/output_file.h"

namespace kelvo {

// Names are CP437, as the main window's lines hold them.
std::optional<InputFile> OpenRunSource(const std::string& name, RunDialogue& dialogue);

// True when `wipe` can dispose of the source once the run is done: "löschen" ticked for a
// file that cannot be removed would end in a kept plaintext.
bool DisposalPossible(const InputFile& source, const std::string& name, WipeMode wipe,
                      RunDialogue& dialogue);

// Whether the target may be written: nullopt when the user would not replace it, or it is the
// source itself; else whether it exists.
std::optional<bool> TargetCleared(const std::string& name, const std::string& source_name,
                                  RunDialogue& dialogue);

std::optional<OutputFile> CreateRunTarget(const std::string& name, bool exists,
                                          RunDialogue& dialogue);

// Says that a block could not be written, as soon as it happens.
std::function<void()> WriteErrorNotice(RunDialogue& dialogue);

}  // namespace kelvo
