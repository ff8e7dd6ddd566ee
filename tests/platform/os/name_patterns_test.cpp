/*
 * Fills a scratch working directory with a directory, a dangling link and oddly named files, then
 * asks whether a pattern matches at least one entry there. Each pattern is paired with a reading
 * of the backslash, ordinary or escaping.
 */
#include "platform/os/name_patterns.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

TEST(AnyEntryMatches, SeesEveryKindOfEntry) {
  const testing::ScratchWorkingDirectory scratch("kelvo-find-first");
  fs::create_directory("dir");
  // The target does not exist, so a check that followed the link would miss this entry.
  fs::create_symlink("/nonexistent/target", "dangling");
  scratch.Write(".hidden", "");
  scratch.Write("back\\slash", "");
  scratch.Write("star*", "");
  struct Case {
    const char* pattern;
    Backslash backslash;
    bool found;
  };
  constexpr Backslash kOrdinary = Backslash::kIsOrdinary, kEscapes = Backslash::kEscapes;
  const Case cases[] = {
      {"dir", kOrdinary, true},        {"d?r", kOrdinary, true},
      {"dangling", kOrdinary, true},   {".hid*", kOrdinary, true},
      {"*den", kOrdinary, false},      {"back\\slash", kOrdinary, true},
      {"dir/", kOrdinary, true},       {"", kOrdinary, false},
      {"nothing", kOrdinary, false},   {"nothing*", kOrdinary, false},
      {"dir/*", kOrdinary, false},     {"back\\slash", kEscapes, false},
      {"star\\*", kEscapes, true},     {"star\\*", kOrdinary, false},
      {"dangling", kEscapes, true},    {"", kEscapes, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AnyEntryMatches(c.pattern, c.backslash), c.found)
        << "pattern '" << c.pattern << "', backslash "
        << (c.backslash == kOrdinary ? "ordinary" : "escapes");
  }
}

}  // namespace
}  // namespace kelvo
