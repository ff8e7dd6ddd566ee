#include <chrono>

#include "tests/fullscreen/app_fixture.h"

namespace kelvo {
namespace {

class ProgressStepTest : public AppTest {
 protected:
  // Runs a byte loop of `length` bytes as the runs do; the number of cells drawn.
  int RunLoop(int32_t length) {
    RunProgress& progress = app_->progress();
    progress.Start(35, 14, length);
    for (progress.ProgressCount = 1; progress.ProgressCount <= progress.RunLength;
         ++progress.ProgressCount) {
      ++bytes_;
      aborted_ = app_->ProgressStep();
      if (progress.ProgressCount == progress.RunLength) break;
    }
    return progress.ProgressColumn - 35;
  }
  int bytes_ = 0;
  bool aborted_ = false;  // what the last step said
};

TEST_F(ProgressStepTest, CellsPerRunLength) {
  const struct {
    int32_t length;
    int cells;
  } cases[] = {{0, 0}, {1, 1}, {19, 19}, {20, 10}, {21, 11}, {39, 20}, {40, 14}, {1000, 20}, {1019, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(RunLoop(c.length), c.cells) << "run length " << c.length;
  }
}

TEST_F(ProgressStepTest, CellsAreBlueBlanksFromTheStartColumn) {
  RunLoop(19);
  for (int column = 35; column < 35 + 19; ++column) EXPECT_EQ(At(column, 14), (Cell{' ', 0x1F})) << column;
  EXPECT_NE(At(35 + 19, 14), (Cell{' ', 0x1F}));
}

TEST_F(ProgressStepTest, EscapeEndsTheRunAtTheNextCell) {
  input_.Type("a");    // read and dropped at the first cell
  input_.Press(Key{kEscapeCharacter, 0});
  const int cells = RunLoop(10000);
  EXPECT_TRUE(aborted_);
  EXPECT_TRUE(app_->progress().AbortFlag);
  // Cell 1 reads "a", cell 2 reads ESC at byte 502 and jumps to the end: one more cell at most.
  EXPECT_EQ(cells, 3);
  EXPECT_EQ(bytes_, 502);
}

// A keyboard that gets ESC at a given time of a fake clock.
class EscapeAtTime : public ScriptedInput {
 public:
  EscapeAtTime(const std::chrono::steady_clock::time_point& now,
               std::chrono::steady_clock::time_point arrival)
      : now_(now), arrival_(arrival) {}
  bool KeyWaiting() override { return !read_ && now_ >= arrival_; }
  Key ReadKey() override {
    read_ = true;
    return Key{kEscapeCharacter, 0};
  }

 private:
  const std::chrono::steady_clock::time_point& now_;
  std::chrono::steady_clock::time_point arrival_;
  bool read_ = false;
};

TEST(ProgressStepByTimeTest, EscapeEndsALongRunWithinFiftyMilliseconds) {
  using std::chrono::milliseconds;
  // Each reading of the clock finds it 2 ms on: a slow run, a cell every few seconds.
  std::chrono::steady_clock::time_point now{};
  const std::chrono::steady_clock::time_point arrival = now + milliseconds(300);
  MemoryDisplay display;
  EscapeAtTime input(now, arrival);
  TCipherApp app(display, input, {}, BlockBuffer(new uint8_t[kBlockBufferSize]),
                 BlockBuffer(new uint8_t[kBlockBufferSize]));
  RunProgress& progress = app.progress();
  progress.Now = [&now] { return now += milliseconds(2); };
  progress.Start(36, 14, 4'000'000);
  progress.ProgressNextMark = progress.RunLength / 20 + 1;  // after the first cell, before the next
  for (progress.ProgressCount = 2; progress.ProgressCount < progress.RunLength;
       ++progress.ProgressCount) {
    app.ProgressStep();
  }
  EXPECT_TRUE(progress.AbortFlag);
  EXPECT_LE(now - arrival, milliseconds(50));
  EXPECT_EQ(progress.ProgressColumn, 36) << "ended before the next cell";
}

}  // namespace
}  // namespace kelvo
