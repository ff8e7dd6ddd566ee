#include "fullscreen/run_progress.h"

namespace kelvo {
namespace {

// With the terminal's escape delay of 25 ms, ESC ends a run within 35 ms.
constexpr std::chrono::milliseconds kEscapePollInterval{10};

}  // namespace

RunProgress::RunProgress() : EscapePoll(kEscapePollInterval, [this] { return Now(); }) {}

void RunProgress::Start(int column, int row, int64_t run_length) {
  ProgressColumn = static_cast<uint8_t>(column);
  ProgressRow = static_cast<uint8_t>(row);
  ProgressNextMark = 0;
  RunLength = run_length;
  AbortFlag = false;
  EscapePoll.Restart();
}

void RunProgress::Abort() {
  AbortFlag = true;
  ProgressCount = RunLength;
}

}  // namespace kelvo
