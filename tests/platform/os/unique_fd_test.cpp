#include "platform/os/unique_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <utility>

namespace kelvo {
namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Exactly one owner closes: a moved-from holder leaves the descriptor open, and one that is
// given another closes its own first.
TEST(UniqueFdTest, ClosesOnceWhateverOwnsItLast) {
  int first_fd = -1;
  int second_fd = -1;
  {
    UniqueFd first(open("/dev/null", O_RDONLY | O_CLOEXEC));
    UniqueFd second(open("/dev/null", O_RDONLY | O_CLOEXEC));
    first_fd = first.get();
    second_fd = second.get();
    UniqueFd moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_TRUE(IsOpen(first_fd));
    moved = std::move(second);
    EXPECT_FALSE(IsOpen(first_fd));
    EXPECT_TRUE(IsOpen(second_fd));
    EXPECT_EQ(first.Close(), 0) << "nothing to close";
  }
  EXPECT_FALSE(IsOpen(second_fd));
}

}  // namespace
}  // namespace kelvo
