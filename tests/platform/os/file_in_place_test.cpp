#include "platform/os/file_in_place.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/held_directory.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

// What an open in place refuses, by path and relative to a held directory alike.
TEST(FileInPlaceTest, OpensOnlyAWritableFileItselfNeverThroughALink) {
  testing::ScratchDirectory dir{"kelvo-in-place"};
  dir.Write("file", "0123456789");
  ASSERT_EQ(symlink("file", dir.Path("link").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.Path("fifo").c_str(), 0600), 0);
  const Outcome<std::shared_ptr<const HeldDirectory>> held = HeldDirectory::Of(dir.Path("file"));
  ASSERT_TRUE(held);
  const struct {
    const char* name;
    int error;  // 0: it opens
  } cases[] = {
      {"file", 0},
      {"link", ELOOP},
      {"fifo", ENXIO},  // no reader, and the open does not wait for one
      {"none", ENOENT},
  };
  const std::function<FileInPlace(const std::string&)> opens[] = {
      [&](const std::string& name) { return FileInPlace::Open(dir.Path(name)); },
      [&](const std::string& name) { return FileInPlace::Open(**held, name); },
  };
  for (const auto& c : cases) {
    for (const auto& open : opens) {
      errno = 0;
      const FileInPlace file = open(c.name);
      EXPECT_EQ(static_cast<bool>(file), c.error == 0) << c.name;
      if (!file) {
        EXPECT_EQ(errno, c.error) << c.name;
      }
    }
  }
}

TEST(FileInPlaceTest, OverwritesAtAnOffsetThenEmptiesTheFile) {
  testing::ScratchDirectory dir{"kelvo-in-place"};
  dir.Write("file", "0123456789");
  const FileInPlace file = FileInPlace::Open(dir.Path("file"));
  ASSERT_TRUE(file);
  const uint8_t fill[] = {'x', 'y', 'z'};
  EXPECT_EQ(file.WriteAt(fill, sizeof fill, 8), 0);
  EXPECT_EQ(file.FlushData(), 0);
  EXPECT_EQ(dir.Read("file"), "01234567xyz");
  struct stat info;
  ASSERT_TRUE(file.Stat(info));
  EXPECT_EQ(info.st_size, 11);
  EXPECT_EQ(file.Truncate(), 0);
  EXPECT_EQ(dir.Read("file"), "");
}

TEST(HeldDirectoryTest, UnlinksAnEntryAndTellsWhyNot) {
  testing::ScratchDirectory dir{"kelvo-held"};
  dir.Write("file", "x");
  const Outcome<std::shared_ptr<const HeldDirectory>> held = HeldDirectory::Of(dir.Path("file"));
  ASSERT_TRUE(held);
  EXPECT_EQ((*held)->WriteAccess(), 0);
  EXPECT_EQ((*held)->Unlink("file"), 0);
  EXPECT_EQ((*held)->Unlink("file"), ENOENT);
}

// The flush that makes an unlink or a rename durable opens the directory for reading: one of
// mode 0300 says why it cannot (root reads it all the same).
TEST(HeldDirectoryTest, FlushesItsEntriesOrTellsWhyNot) {
  testing::ScratchDirectory dir{"kelvo-held"};
  const Outcome<std::shared_ptr<const HeldDirectory>> held = HeldDirectory::Of(dir.Path("file"));
  ASSERT_TRUE(held);
  EXPECT_EQ((*held)->Flush(), 0);
  ASSERT_EQ(chmod(dir.directory().c_str(), 0300), 0);
  EXPECT_EQ((*held)->Flush(), geteuid() == 0 ? 0 : EACCES);
  chmod(dir.directory().c_str(), 0700);
}

}  // namespace
}  // namespace kelvo
