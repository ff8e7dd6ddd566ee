/*
 * Checks the text rules for splitting, joining and normalizing paths, and then the questions that
 * need a real directory: whether an entry exists and whether two names mean the same file. The
 * first tests touch no files; the later ones share a fixture with a hard link, a symbolic link and
 * a dangling one.
 */
#include "platform/os/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

TEST(PathsTest, SplitAndJoin) {
  struct Case {
    const char* path;
    const char* directory_part;
    const char* name;
  };
  // The directory part keeps its trailing slash, so the two parts put together give back the path:
  // "/" and "file" make "/file".
  const Case cases[] = {
      {"file.klv", "", "file.klv"},
      {"dir/file.klv", "dir/", "file.klv"},
      {"/abs/dir/file", "/abs/dir/", "file"},
      {"/file", "/", "file"},
      {"dir/", "dir/", ""},
      {"a\\b:c.txt", "", "a\\b:c.txt"},  // no DOS separators or drives
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryPart(c.path), c.directory_part) << c.path;
    EXPECT_EQ(NamePart(c.path), c.name) << c.path;
  }
  // An empty directory part adds no slash, because "/x" would mean the root and not the current
  // directory.
  EXPECT_EQ(JoinDirectoryPart("", "x"), "x");
  EXPECT_EQ(JoinDirectoryPart("dir", "x"), "dir/x");
  EXPECT_EQ(JoinDirectoryPart("dir/", "x"), "dir/x");
  EXPECT_EQ(JoinDirectoryPart("/", "x"), "/x");
}

TEST(PathsTest, NormalPathsInADirectory) {
  struct Case {
    const char* directory;
    const char* name;
    const char* normal;
  };
  // An absolute name replaces the directory, ".." at the root stays there, and trailing slashes
  // go: "/home/u" with "../v/" gives "/home/v".
  const Case cases[] = {
      {"/home/u", "a.txt", "/home/u/a.txt"}, {"/home/u", "../v/", "/home/v"},
      {"/home/u", "/etc/x", "/etc/x"},       {"/", "..", "/"},
      {"/home/u/", "./sub//", "/home/u/sub"}, {"/home/u", "", "/home/u"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalPathIn(c.directory, c.name), c.normal) << c.directory << " and " << c.name;
  }
}

TEST(PathsTest, APathArgumentNeverReadsAsAnOption) {
  struct Case {
    const char* path;
    const char* argument;
  };
  // Only a dash at the very start needs the "./", which names the same file; "dir/-x" stays as it
  // is.
  const Case cases[] = {
      {"-rf", "./-rf"}, {"--help", "./--help"}, {"-", "./-"},         {"file", "file"},
      {"", ""},         {"/-abs", "/-abs"},     {"dir/-x", "dir/-x"}, {"./-y", "./-y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathArgument(c.path), c.argument) << "path '" << c.path << "'";
  }
}

class PathsOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("file", "data");
    // Same content as "file", so equal bytes alone must not make two files the same.
    dir_.Write("other", "data");
    ASSERT_EQ(link(dir_.Path("file").c_str(), dir_.Path("hard").c_str()), 0);
    ASSERT_EQ(symlink("file", dir_.Path("soft").c_str()), 0);
    ASSERT_EQ(symlink("missing", dir_.Path("dangling").c_str()), 0);
  }
  testing::ScratchDirectory dir_{"kelvo-paths"};
};

TEST_F(PathsOnDiskTest, EntryExistsForAnyType) {
  EXPECT_TRUE(EntryExists(dir_.Path("file")));
  EXPECT_TRUE(EntryExists(dir_.directory()));
  // The link's target is missing, so the link itself has to count as the entry.
  EXPECT_TRUE(EntryExists(dir_.Path("dangling")));
  EXPECT_FALSE(EntryExists(dir_.Path("missing")));
}

TEST_F(PathsOnDiskTest, SameFile) {
  const std::string file = dir_.Path("file");
  EXPECT_TRUE(IsSameFile(file, file));
  EXPECT_TRUE(IsSameFile(file, dir_.Path("hard")));
  EXPECT_TRUE(IsSameFile(file, dir_.Path("soft")));
  // There is no "sub" here, so the system cannot resolve this spelling as it stands; it has to be
  // normalized first.
  EXPECT_TRUE(IsSameFile(file, dir_.directory() + "/./sub/../file"));
  EXPECT_FALSE(IsSameFile(file, dir_.Path("other")));
  // Neither exists yet: two spellings of one name are still the same file.
  EXPECT_TRUE(IsSameFile(dir_.Path("new"), dir_.directory() + "//./new"));
  EXPECT_FALSE(IsSameFile(dir_.Path("new"), dir_.Path("new2")));
}

TEST_F(PathsOnDiskTest, SameFileWithRelativeName) {
  // Given a null buffer, getcwd allocates the result, hence the free below. The working directory
  // is shared by the whole process and must be put back for later tests.
  char* previous = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir_.directory().c_str()), 0);
  EXPECT_TRUE(IsSameFile("new", "sub/../new"));
  EXPECT_TRUE(IsSameFile("./file", dir_.Path("file")));
  EXPECT_EQ(chdir(previous), 0);
  free(previous);
}

}  // namespace
}  // namespace kelvo
