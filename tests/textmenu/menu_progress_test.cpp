// MenuProgress fed whole blocks must leave exactly what a call after every byte leaves.

#include "textmenu/menu_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <vector>

#include "platform/headless_console.h"

namespace kelvo {
namespace {

// A console whose progress row is full of 'x', so every cell a step blanks shows.
struct MarkedConsole {
  // Stops one short of the last column, because a character there would send the cursor to the
  // next row. Cyan is set after the marks are written, so a cell that a step writes also differs
  // from them in colour.
  MarkedConsole() {
    console.GotoXY(1, 15);
    console.Write(std::string(kScreenColumns - 1, 'x'));
    console.TextColor(kCyan);
  }
  MemoryDisplay display;
  ScriptedInput input;
  // Must stay below display and input: members are initialised in the order of declaration, and
  // the console is built from both.
  Console console{display, input};
};

TEST(MenuProgress, BlocksStepAsSingleBytesDo) {
  // The splits put step boundaries in awkward places: 255 + 1 ends a block exactly on byte 256,
  // the 0 must change nothing, and 251 * 15 * 3 + 7 is three full rounds of 15 steps and 7 bytes.
  // The last one makes 3906 steps at period 256, far more than one round.
  const std::vector<std::vector<uint64_t>> splits = {
      {753}, {1, 2, 750}, {255, 1, 1}, {0, 5000, 3}, {251 * 15 * 3 + 7, 1}, {1000003}};
  for (const int period : {256, 251}) {
    for (const std::vector<uint64_t>& split : splits) {
      SCOPED_TRACE(::testing::Message() << "period " << period << ", first block " << split[0]);
      MarkedConsole by_byte, by_block;
      MenuProgress single(period), blocks(period);
      const uint64_t total = std::accumulate(split.begin(), split.end(), uint64_t{0});
      // The reference: one call per byte, which the larger blocks must match in counters, cursor
      // and cells.
      for (uint64_t i = 0; i < total; ++i) single.Advance(by_byte.console, 1);
      for (const uint64_t block : split) blocks.Advance(by_block.console, block);
      EXPECT_EQ(blocks.ProgressCounter(), single.ProgressCounter());
      EXPECT_EQ(blocks.ProgressPosition(), single.ProgressPosition());
      EXPECT_EQ(by_block.console.WhereX(), by_byte.console.WhereX());
      EXPECT_EQ(by_block.console.WhereY(), by_byte.console.WhereY());
      for (int column = 1; column <= kScreenColumns; ++column) {
        EXPECT_EQ(by_block.console.screen().At(column, 15), by_byte.console.screen().At(column, 15))
            << "column " << column;
      }
    }
  }
}

// 753 bytes: a step after bytes 256 and 512 in German, after 251, 502 and 753 in English; the
// first step writes at column 29.
TEST(MenuProgress, StepsOfA753ByteFile) {
  struct Case {
    int period;
    const char* row;  // columns 27..33 of the progress row
    int counter;
  };
  // 753 - 2 * 256 leaves 241 in the counter and blanks columns 29 and 30; 753 is exactly 3 * 251,
  // so the counter is 0 and column 31 is blank too.
  for (const Case& c : {Case{256, "xx  xxx", 241}, Case{251, "xx   xx", 0}}) {
    MarkedConsole marked;
    MenuProgress progress(c.period);
    progress.Advance(marked.console, 753);
    EXPECT_EQ(marked.console.screen().RowText(15, 27, 33), c.row) << c.period;
    EXPECT_EQ(progress.ProgressCounter(), c.counter);
    EXPECT_EQ(marked.console.screen().At(29, 15).Foreground(), kCyan);
  }
}

TEST(MenuProgress, GoesRoundFifteenPositionsAndResets) {
  MarkedConsole marked;
  MenuProgress progress(251);
  progress.Advance(marked.console, 251 * 14);
  EXPECT_EQ(progress.ProgressPosition(), 14);
  // 14 steps blank columns 29 to 42 and leave the marks on either side.
  EXPECT_EQ(marked.console.screen().RowText(15, 28, 43), "x              x");
  progress.Advance(marked.console, 251);
  EXPECT_EQ(progress.ProgressPosition(), 0);  // the 15th step writes at column 28
  EXPECT_EQ(marked.console.screen().RowText(15, 28, 28), " ");
  progress.Advance(marked.console, 100);
  progress.Reset();
  EXPECT_EQ(progress.ProgressPosition(), 0);
  EXPECT_EQ(progress.ProgressCounter(), 0);
}

// Notes the fake time of each showing.
class TimedDisplay : public MemoryDisplay {
 public:
  // Holds a reference, so it sees the test move the time on; the time must outlive the display.
  explicit TimedDisplay(const std::chrono::steady_clock::time_point& now) : now_(now) {}
  void Show(const CellScreen& screen, int column, int row) override {
    shown_at.push_back(now_);
    MemoryDisplay::Show(screen, column, row);
  }
  std::vector<std::chrono::steady_clock::time_point> shown_at;

 private:
  const std::chrono::steady_clock::time_point& now_;
};

TEST(MenuProgress, ShowsTheScreenAtLeastEveryTenthOfASecondOfARun) {
  using std::chrono::milliseconds;
  for (const milliseconds per_block : {milliseconds(1), milliseconds(30), milliseconds(99)}) {
    SCOPED_TRACE(per_block.count());
    std::chrono::steady_clock::time_point now{};
    TimedDisplay display(now);
    ScriptedInput input;
    Console console(display, input);
    // The progress and the display read the same variable, so the test needs no waiting.
    MenuProgress progress(256, [&now] { return now; });
    for (int block = 0; block < 100; ++block) {
      // The time moves before the call, as if the block had just been finished. With 99 ms blocks
      // each one must be shown, since leaving one out makes a gap of 198 ms.
      now += per_block;
      progress.Advance(console, 65536);
    }
    // Needed for the 1 ms case: its run lasts just 100 ms, so the gap checks below would pass
    // without a single showing.
    ASSERT_FALSE(display.shown_at.empty());
    // Starts at the beginning of the run, so the first showing has to come within 100 ms too.
    std::chrono::steady_clock::time_point last{};
    for (const auto shown : display.shown_at) {
      EXPECT_LE(shown - last, milliseconds(100));
      last = shown;
    }
    // The stretch after the last showing counts as well.
    EXPECT_LE(now - last, milliseconds(100));
    // Not every block: the terminal gets a few screens a second, not thousands.
    EXPECT_LE(display.shown_at.size(), static_cast<size_t>(100 * per_block / milliseconds(50) + 1));
    EXPECT_EQ(display.cursor_row(), 15);
  }
}

}  // namespace
}  // namespace kelvo
