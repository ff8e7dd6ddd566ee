#pragma once
// What long work (the runs, secure deletion) tells of its progress, and how it learns that the
// user wants it stopped. The full-screen edition draws a bar and reads ESC; kelvo counts bytes.

#include <cstdint>

namespace kelvo {

enum class ProgressDialogKind { kEncipher, kDecipher, kDelete };

class WorkProgress {
 public:
  virtual ~WorkProgress() = default;

  // The work begins, `length` units long: payload bytes for the runs, bar cells for the wipe.
  // The runs' bar starts afresh.
  virtual void ShowProgress(ProgressDialogKind kind, int64_t length) = 0;
  // The work has reached `done` units (the runs: payload byte `done`, 1-based).
  virtual void ProgressTo(int64_t done) = 0;
  // The next count, after `done`, that ProgressTo must hear of; at the counts between it would
  // do nothing. The runs work in blocks that end there.
  virtual int64_t NextReport(int64_t done) { return done + 1; }
  // True when the user asked the work to stop (ESC).
  virtual bool StopRequested() = 0;
  virtual void HideProgress() = 0;
};

}  // namespace kelvo
