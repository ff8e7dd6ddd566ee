#include <chrono>

#include "tests/fullscreen/app_fixture.h"

namespace kelvo {
namespace {

class ProgressStepTest : public AppTest {
 protected:
  // Runs a byte loop of `length` bytes as the runs do; the number of cells drawn.
  int RunLoop(int32_t length) {
    app_->RunLength = length;
    app_->ProgressNextMark = 0;
    app_->ProgressColumn = 35;
    app_->ProgressRow = 14;
    for (app_->ProgressCount = 1; app_->ProgressCount <= app_->RunLength; ++app_->ProgressCount) {
      ++bytes_;
      app_->ProgressStep();
      if (app_->ProgressCount == app_->RunLength) break;
    }
    return app_->ProgressColumn - 35;
  }
  int bytes_ = 0;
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
  EXPECT_TRUE(app_->AbortFlag);
  EXPECT_EQ(app_->LastKey, kEscapeCharacter);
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
  app.Now = [&now] { return now += milliseconds(2); };
  app.EscapePoll.Restart();
  app.RunLength = 4'000'000;
  app.ProgressNextMark = app.RunLength / 20 + 1;  // the first cell is drawn: between cells now
  app.ProgressColumn = 36;
  app.ProgressRow = 14;
  for (app.ProgressCount = 2; app.ProgressCount < app.RunLength; ++app.ProgressCount)
    app.ProgressStep();
  EXPECT_TRUE(app.AbortFlag);
  EXPECT_LE(now - arrival, milliseconds(50));
  EXPECT_EQ(app.ProgressColumn, 36) << "ended before the next cell";
}

}  // namespace
}  // namespace kelvo
