// The inputs of a call as the walk and the arguments give them: each path as given or as the
// walk joined it, a walk's paths sorted as whole paths though each directory is sorted alone.

#include "cli/input_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> All(const InputPaths& paths) {
  std::vector<std::string> all;
  for (size_t i = 0; i < paths.size(); ++i) all.push_back(paths[i]);
  return all;
}

TEST(InputPaths, GivesBackEachPathAsGiven) {
  const std::vector<std::string> given = {"-",      "a.txt",  "dir/a.txt", "dir/",
                                          "/abs/x", "dir//b", "dir/a.txt", ""};
  InputPaths paths;
  for (const std::string& path : given) paths.Add(path);
  EXPECT_EQ(All(paths), given);
  EXPECT_EQ(paths.Name(2), "a.txt");
  EXPECT_EQ(paths.DirectoryOf(2), paths.DirectoryOf(6));  // one part, kept once
  EXPECT_NE(paths.DirectoryOf(2), paths.DirectoryOf(5));  // "dir//" is spelt otherwise
  EXPECT_TRUE(paths.Is(0, "-"));
  EXPECT_FALSE(paths.Is(2, "-"));
  EXPECT_FALSE(paths.Is(2, "dir/a.tx"));
}

// Names that sort one way alone and another way as paths: '-' and '.' come before '/', so
// "b-c/x" and "b.txt" come before "b/y", and bytes above 0x7F after every ASCII one.
TEST(ExpandInputs, AWalkGivesThePathsSortedWhole) {
  testing::ScratchDirectory scratch("kelvo-walk");
  for (const char* directory : {"t/b", "t/b/z", "t/b-c", "t/é"}) {
    fs::create_directories(scratch.Path(directory));
  }
  for (const char* file : {"t/b.txt", "t/b-c/x", "t/b/y", "t/b/z/w", "t/B", "t/c", "t/é/e",
                           "t/é.txt", "t/a b", "t/b/z0"}) {
    scratch.Write(file, "");
  }
  std::vector<std::string> expected;
  for (const auto& entry : fs::recursive_directory_iterator(scratch.Path("t"))) {
    if (entry.is_regular_file()) expected.push_back(entry.path().string());
  }
  std::sort(expected.begin(), expected.end());
  const InputList walked =
      ExpandInputs({scratch.Path("t"), "-"}, true, [](const std::string&) { return true; });
  expected.push_back("-");
  EXPECT_EQ(All(walked.paths), expected);
  EXPECT_TRUE(walked.warnings.empty());

  const InputList wanted = ExpandInputs({scratch.Path("t/b") + "/"}, true,
                                        [](const std::string& name) { return name != "y"; });
  EXPECT_EQ(All(wanted.paths),
            (std::vector<std::string>{scratch.Path("t/b/z/w"), scratch.Path("t/b/z0")}));
}

}  // namespace
}  // namespace kelvo
