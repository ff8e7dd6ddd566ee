#include "textmenu/menu_progress.h"

#include <algorithm>

namespace kelvo {
namespace {

constexpr int kProgressRow = 15;
constexpr int kProgressColumnBase = 28;
constexpr int kProgressCells = 15;
// Well inside the tenth of a second after which a terminal that shows nothing looks hung.
constexpr std::chrono::milliseconds kScreenUpdateInterval{50};

}  // namespace

MenuProgress::MenuProgress(int period, SteadyClock now)
    : period_(period), screen_update_(kScreenUpdateInterval, std::move(now)) {}

void MenuProgress::Reset() {
  counter_ = 0;
  position_ = 0;
}

void MenuProgress::Advance(Console& console, uint64_t bytes) {
  const uint64_t reached = counter_ + bytes;
  counter_ = static_cast<int>(reached % period_);
  const uint64_t steps = reached / period_;
  // The steps go round 15 cells: of a long run of them only the last 15 leave a trace, and
  // skipping the others keeps a block's cost independent of its length.
  const uint64_t drawn = std::min<uint64_t>(steps, kProgressCells);
  position_ = static_cast<int>((position_ + (steps - drawn) % kProgressCells) % kProgressCells);
  for (uint64_t i = 0; i < drawn; ++i) {
    position_ = (position_ + 1) % kProgressCells;
    console.GotoXY(kProgressColumnBase + position_, kProgressRow);
    console.Write(" ");
  }
  if (screen_update_.Due()) console.Flush();
}

}  // namespace kelvo
