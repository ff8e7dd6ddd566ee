#pragma once
// The full-screen edition's enciphering and deciphering runs. They read the main window's
// values from a request, ask and tell the user through a RunDialogue, show their progress
// through WorkProgress, and write their output through a temporary file that replaces the
// target only when the run has succeeded.

#include <cstdint>
#include <optional>
#include <string>

#include "cipher/cipher_key.h"
#include "container/block_buffer.h"
#include "container/runs/dispose_source.h"
#include "container/runs/run_dialogue.h"
#include "container/runs/work_progress.h"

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

// kDisposalCut: the container is written, but the original stays (ESC cut the wipe, or it was
// not as the run read it).
enum class EncipherEnd { kNotStarted, kDone, kAborted, kDisposalCut };

// `key` is null until a password was accepted (Ready false).
EncipherEnd EncipherRun(const CipherKey* key, const EncipherRequest& request, RunBuffers buffers,
                        RunUser user);

// RunResult bits: 4 aborted (ESC, a write or read error), 2 wrong password, 1 checksum differs;
// and ours, 8: the output is written, but the container stays (ESC cut the wipe, or it was not
// as the run read it).
inline constexpr int kRunDisposalCut = 8;
inline constexpr int kRunAborted = 4;
inline constexpr int kRunWrongPassword = 2;
inline constexpr int kRunSumDiffers = 1;

// RunResult, or nullopt when the run ended before it deciphered (no password, open error, a
// warning or a guard said no, a container too short to be whole).
std::optional<int> DecipherRun(const CipherKey* key, const DecipherRequest& request,
                               RunBuffers buffers, RunUser user);

}  // namespace kelvo
