#pragma once
// The full-screen edition's enciphering and deciphering runs. They read the main window's
// values from a request, ask and tell the user through a RunDialogue, show their progress
// through WorkProgress, and take the steps every program's run takes (container/runs/).

#include <string>

#include "cipher/cipher_key.h"
#include "container/block_buffer.h"
#include "container/runs/run_outcome.h"
#include "container/runs/work_progress.h"
#include "fullscreen/runs/run_dialogue.h"

namespace kelvo {

struct RunBuffers {
  BlockSpan read;   // ReadBuffer
  BlockSpan write;  // WriteBuffer, also the wipe's fill bytes
};

// Whom a run asks and tells, and where its progress goes.
struct RunUser {
  RunDialogue& dialogue;
  WorkProgress& progress;
};

// Names are CP437, as the main window's lines hold them.
struct EncipherRequest {
  std::string original_name;
  std::string enciphered_name;
  bool hisec = false;
  WipeMode wipe = WipeMode::kKeep;
  bool batch = false;  // started from the command line: no final message on success
};

struct DecipherRequest {
  std::string enciphered_name;
  std::string deciphered_name;  // empty: the stored name, in the container's directory
  WipeMode wipe = WipeMode::kKeep;
  bool batch = false;
};

// `key` is null until a password was accepted (Ready false). Each run says its outcome in its
// boxes; the outcome's disposal is that of the source once the run was done.
RunOutcome EncipherRun(const CipherKey* key, const EncipherRequest& request, RunBuffers buffers,
                       RunUser user);
RunOutcome DecipherRun(const CipherKey* key, const DecipherRequest& request, RunBuffers buffers,
                       RunUser user);

}  // namespace kelvo
