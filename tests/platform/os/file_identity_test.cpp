/*
 * Opens a ten-byte file, lets one table row alter it, then compares the identity taken at open
 * with what the name now leads to. The comparison is made twice, against a plain stat and against
 * a second open, and both must give the row's verdict.
 */
#include "platform/os/file_identity.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/os/input_file.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

// What may become of a file between its open and a later look through its name.
TEST(FileIdentityTest, TellsTheVeryFileFromAChangedOneAndFromAnother) {
  testing::ScratchDirectory dir{"kelvo-identity"};
  const std::string file = dir.Path("file");
  const struct {
    const char* change;
    std::function<void()> make;
    FileMatch expected;
  } cases[] = {
      {"untouched", [] {}, FileMatch::kSame},
      {"appended", [&] { std::ofstream(file, std::ios::app) << "more"; }, FileMatch::kChanged},
      {"touched, same size",
       [&] {
         // UTIME_OMIT leaves the access time alone while the modification time goes 100 seconds
         // ahead, so a change must be seen although the size stays 10.
         const timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 100, 0}};
         utimensat(AT_FDCWD, file.c_str(), later, 0);
       },
       FileMatch::kChanged},
      {"replaced",
       [&] {
         // The same ten bytes arrive under another inode, so equal size and content must not pass
         // for the same file.
         dir.Write("other", "0123456789");
         std::rename(dir.Path("other").c_str(), file.c_str());
       },
       FileMatch::kOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    dir.Write("file", "0123456789");
    const Outcome<InputFile> opened = InputFile::Open(file);
    ASSERT_TRUE(opened) << opened.failure().message;
    c.make();
    struct stat now;
    ASSERT_EQ(stat(file.c_str(), &now), 0);
    EXPECT_EQ(MatchFile(opened->identity(), now), c.expected);
    const Outcome<InputFile> again = InputFile::Open(file);
    ASSERT_TRUE(again) << again.failure().message;
    EXPECT_EQ(MatchFile(opened->identity(), again->identity()), c.expected);
  }
}

}  // namespace
}  // namespace kelvo
