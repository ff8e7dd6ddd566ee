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
  int write_error = 0;        // errno of the first pass that could not overwrite or flush its bytes
  int padding_error = 0;      // errno of the first pass that could not extend to the wipe length
};

// Overwrites the first WipeLength bytes with `fill` in place, drawing the bar: first the file's
// own bytes, flushed to disk, and only then the padding beyond its end, flushed too, so that a
// disk too full for the padding leaves none of the old bytes. A file that cannot be written is
// left as far as the pass got, the error in the state. ESC, or an ending signal
// (ending_signals.h), stops the pass after the block it is writing.
void WipePass(const SourceFile& source, uint8_t fill, BlockSpan buffer, WorkProgress& progress,
              WipeState& state);

// What TruncateRenameErase did.
struct Erasure {
  int error = 0;          // 0 when the file's name is gone; else the errno that kept it
  std::string left_as;    // then the path it is left under: its own, a one-character name, or
                          // "" when its name leads elsewhere now
  bool renamed = false;   // it was moved to a one-character name
  bool emptied = false;   // it was truncated to length 0
  int flush_error = 0;    // gone, but its directory could not be flushed: the name may come back
                          // after a crash
};

// Truncates the file (unless other names share its data), renames it to a free one-character
// name in its own directory (never replacing another file; without one it keeps its name),
// deletes it and flushes the directory.
Erasure TruncateRenameErase(const SourceFile& source);

// Why a source was kept untouched.
enum class DisposalRefusal {
  kNone,
  kReplaced,  // its name leads to another file, or to none
  kChanged,   // its size or modification time is not what the run read: it may hold more
  kLinked,    // it has other names, whose data overwriting would destroy
};

// What a file that a disposal could not remove holds.
enum class LeftContent { kUnchanged, kEmptied, kOverwritten, kPartlyOverwritten };

struct DisposalEnd {
  bool cut = false;                                  // ESC stopped the passes: the file stays
  DisposalRefusal refused = DisposalRefusal::kNone;  // nothing was done to the file
  int write_error = 0;    // errno of the first pass that could not overwrite the file's bytes
  int padding_error = 0;  // errno of the first pass that overwrote them but could not pad
  Erasure erasure;        // once the passes are over (not after ESC or a refusal)
  LeftContent left = LeftContent::kUnchanged;  // what the file holds if it stays

  // The file is gone, all passes written and the deletion on disk.
  bool complete() const {
    return !cut && refused == DisposalRefusal::kNone && write_error == 0 && padding_error == 0 &&
           erasure.error == 0 && erasure.flush_error == 0;
  }
};

// The file is deleted even when a pass failed, as the editions have it, so a caller must say
// that the wipe fell short; a wipe cut by ESC leaves the file where it is. A file that is not
// as the run read it, or one with other hard links that a pass would overwrite, is kept
// untouched. Plain deletion of a linked file only removes this name. An ending signal during
// the disposal skips the passes still to come and removes the file (its output is on disk);
// the program ends by the signal once the disposal is over, never in the middle of it.
DisposalEnd DisposeSource(const SourceFile& source, WipeMode mode, BlockSpan write_buffer,
                          WorkProgress& progress);
}  // namespace kelvo
