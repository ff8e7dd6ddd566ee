#pragma once
// DisposeSource: after a clean run, the run's source is kept, deleted, zero-filled or wiped in
// seven passes, then truncated, moved to a one-character name and deleted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "container/block_buffer.h"
#include "container/runs/work_progress.h"
#include "platform/os/file_identity.h"
#include "platform/os/held_directory.h"
#include "platform/os/input_file.h"

namespace kelvo {

enum class WipeMode { kKeep, kDeleteOnly, kZeroFill, kSecurityWipe };

// The file the run read, in the directory the run found it in. Every step works relative to
// that directory and first checks that the name still leads to this very regular file, so
// nothing else is ever overwritten or deleted.
struct SourceFile {
  std::string path;                                // as on disk (UTF-8)
  FileIdentity identity;                           // when the run opened it
  std::shared_ptr<const HeldDirectory> directory;  // none in a plan made before the run
};

// The file as the run opened it.
SourceFile SourceFileOf(const InputFile& file);

// The wipe bar's width in cells: a wipe's progress counts up to this many.
inline constexpr int kWipeBarCells = 20;

// The length rounded up to a multiple of 16384; 16384 for an empty file.
uint64_t WipeLength(uint64_t length);
// The bytes the passes of `mode` write over a file of `length` bytes.
uint64_t WipeWork(WipeMode mode, uint64_t length);

// The state one disposal carries from pass to pass.
struct WipeState {
  long double bar_scale = 1;  // the fraction of the bar full when the pass ends
  bool aborted = false;       // ESC: no further block is written
  int write_error = 0;        // errno of the first pass that could not write or flush
};

// Overwrites the first WipeLength bytes with `fill` in place, flushed to disk, drawing the bar.
// A file that cannot be written is left as far as the pass got, the error in the state.
void WipePass(const SourceFile& source, uint8_t fill, BlockSpan buffer, WorkProgress& progress,
              WipeState& state);
// Truncates the file (unless other names share its data), renames it to a free one-character
// name in its own directory (never replacing another file; without one it keeps its name) and
// deletes it. Fails silently.
void TruncateRenameErase(const SourceFile& source);

// Why a source was kept untouched.
enum class DisposalRefusal {
  kNone,
  kReplaced,  // its name leads to another file, or to none
  kChanged,   // its size or modification time is not what the run read: it may hold more
  kLinked,    // it has other names, whose data overwriting would destroy
};

struct DisposalEnd {
  bool cut = false;     // ESC stopped the passes: the file stays, partly overwritten
  int write_error = 0;  // errno of the first pass that could not write, 0 when all wrote
  DisposalRefusal refused = DisposalRefusal::kNone;  // nothing was done to the file

  // The file stays, though it was to go.
  bool kept() const { return cut || refused != DisposalRefusal::kNone; }
};

// The file is deleted even when a pass failed, as the editions have it, so a caller must say
// that the wipe fell short; a wipe cut by ESC leaves the file where it is. A file that is not
// as the run read it, or one with other hard links that a pass would overwrite, is kept
// untouched. Plain deletion of a linked file only removes this name.
DisposalEnd DisposeSource(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                          WorkProgress& progress);
}  // namespace kelvo
