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

}  // namespace
}  // namespace kelvo
