#include "platform/os/secret.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace kelvo {
namespace {

static_assert(!std::is_copy_constructible_v<Secret> && !std::is_copy_assignable_v<Secret>,
              "a copy would outlive the clearing of its original");

// An editor's bytes stay where they were first put, a dropped one is cleared, and the room
// goes with a move.
TEST(SecretTest, FillsItsRoomInPlace) {
  Secret typed = Secret::WithRoom(3);
  const uint8_t* const bytes = typed.data();
  for (const uint8_t byte : {'a', 'b', 'c'}) EXPECT_TRUE(typed.Append(byte));
  EXPECT_FALSE(typed.Append('d')) << "the room is full";
  EXPECT_EQ(typed.view(), "abc");

  typed.DropLast();
  EXPECT_EQ(typed.view(), "ab");
  EXPECT_EQ(bytes[2], 0) << "the dropped byte is cleared";

  Secret moved(std::move(typed));
  EXPECT_TRUE(typed.empty());
  EXPECT_FALSE(typed.Append('x')) << "the room went with the move";
  EXPECT_TRUE(moved.Append('z'));
  EXPECT_EQ(moved.view(), "abz");
  EXPECT_EQ(moved.data(), bytes) << "moved, not copied";
}

}  // namespace
}  // namespace kelvo
