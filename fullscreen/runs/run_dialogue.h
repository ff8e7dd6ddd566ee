#pragma once
// What the full-screen runs ask and tell the user: what happened, the questions on the way,
// the guards before a target is created, and the name a deciphering run took. The edition
// says them in its boxes and words; tests answer them from a script.

#include <cstdint>
#include <string>

#include "container/runs/dispose_source.h"

namespace kelvo {

// What a run has to tell, for the edition to say in its own words.
enum class RunNotice {
  kNoPassword,  // no key yet
  kReadError,   // a read failed after the open, or the source shrank while it was read
  kWriteError,
  kEncipherDone,
  kEncipherAborted,
  kHiSec,          // nothing in the container can confirm the password
  kBadStoredName,  // the stored name would leave the directory or is no file name at all
  kTruncated,      // shorter than a container of its kind can be
  kDecipherAborted,
  kWrongPassword,
  kDecipherDone,
  kHiSecKept,  // a HiSec container is never disposed of
  // What a disposal that did not go as asked leaves (the edition's words for a DisposalEnd).
  kSourceReplaced,      // another file stands under the source's name now
  kSourceChanged,       // the source changed while it was read
  kSourceLinked,        // it has other hard links
  kDisposalCut,         // ESC during the wipe: the file stays, perhaps partly overwritten
  kDisposalIncomplete,  // deleted, but not fully overwritten (or not padded)
};

class RunDialogue {
 public:
  virtual ~RunDialogue() = default;

  virtual void Tell(RunNotice notice) = 0;
  // A disposal that did not complete: what it leaves, and the system's reason.
  virtual void TellDisposalEnd(const DisposalEnd& end) = 0;
  // The questions; true reads on. A container of another environment, or without the
  // signature:
  virtual bool ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) = 0;
  virtual bool ReadWithoutSignature() = 0;
  // A changed container was deciphered: true deletes the output, false keeps it.
  virtual bool DeleteChangedOutput() = 0;
  // The guards; names are CP437, as the main window holds them.
  virtual void OpenErrorMessage(const std::string& name) = 0;
  // True: overwrite.
  virtual bool ConfirmOverwrite(const std::string& target) = 0;
  // True when both name the same file; the refusal has then been shown.
  virtual bool SameNameCheck(const std::string& source, const std::string& target) = 0;

  // The name a deciphering run took from the container, while that run lasts, and "" again
  // at its end, however it ends: the window shows it in place of the empty line.
  virtual void ShowStoredTarget(const std::string& target) = 0;
};

}  // namespace kelvo
