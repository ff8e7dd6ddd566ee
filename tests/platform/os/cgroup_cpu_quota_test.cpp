/*
 * Checks how CPU quotas of control groups become a whole number of CPUs, or none where nothing
 * limits. The first test feeds quota texts straight to the two parsers, for v2's single cpu.max
 * and for v1's separate quota and period. The second builds small cgroup trees on disk and passes
 * their top folder along with the text of a process's cgroup list, so path lookup, the choice
 * among levels and unreadable files are tested together.
 */
#include "platform/os/cgroup_cpu_quota.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

constexpr std::optional<unsigned> kNone;

TEST(CgroupCpuQuotaTest, QuotaTextReadsAsWholeCpus) {
  struct CpuMaxCase {
    const char* cpu_max;
    std::optional<unsigned> cpus;
  };
  // A quota is divided by its period and rounded up: 150000 / 100000 is 1.5 and gives 2, while a
  // quota of 0 still gives 1. A quotient too large for unsigned is held at its maximum. A zero or
  // missing period, a third field, a double space, a sign or a letter O among the digits makes the
  // text no limit at all.
  const CpuMaxCase cpu_max_cases[] = {
      {"max 100000\n", kNone},
      {"150000 100000\n", 2},
      {"50000 100000\n", 1},
      {"100000 100000\n", 1},
      {"200000 100000", 2},
      {"0 100000\n", 1},
      {"18446744073709551615 1\n", std::numeric_limits<unsigned>::max()},
      {"150000 0\n", kNone},
      {"150000\n", kNone},
      {"150000 100000 1\n", kNone},
      {"150000  100000\n", kNone},
      {"-1 100000\n", kNone},
      {"15O000 100000\n", kNone},
      {"", kNone},
  };
  for (const CpuMaxCase& c : cpu_max_cases) {
    EXPECT_EQ(CpuMaxLimit(c.cpu_max), c.cpus) << "cpu.max '" << c.cpu_max << "'";
  }

  struct CfsCase {
    const char* quota;
    const char* period;
    std::optional<unsigned> cpus;
  };
  // In v1 a quota of -1 means unlimited; 250000 / 100000 is 2.5 and gives 3.
  const CfsCase cfs_cases[] = {
      {"250000\n", "100000\n", 3},
      {"-1\n", "100000\n", kNone},
      {"250000\n", "", kNone},
  };
  for (const CfsCase& c : cfs_cases) {
    EXPECT_EQ(CfsQuotaLimit(c.quota, c.period), c.cpus) << c.quota << " / " << c.period;
  }
}

// Each case lays out a cgroup tree under a scratch directory, as /sys/fs/cgroup would hold it;
// a file without content is a folder in its place, which cannot be read.
TEST(CgroupCpuQuotaTest, TheStrictestQuotaOnTheCgroupsPathLimits) {
  struct Case {
    const char* what;
    const char* self_cgroup;
    std::vector<std::pair<std::string, std::optional<std::string>>> files;
    std::optional<unsigned> cpus;
  };
  // The v1 folder carries the same controller list as the cgroup line, "cpu,cpuacct", with the
  // cgroup's path below it.
  const std::string v1 = "cpu,cpuacct/";
  // The lowest limit wins across levels and versions: 100000 at the parent against 400000 at the
  // child gives 1, and v2's 2 CPUs beat v1's 3. A level that cannot be used is passed over, so the
  // parent's 3 still counts.
  const Case cases[] = {
      {"the parent is stricter",
       "0::/outer/inner\n",
       {{"outer/cpu.max", "100000 100000\n"}, {"outer/inner/cpu.max", "400000 100000\n"}},
       1},
      {"the child is stricter",
       "0::/outer/inner\n",
       {{"outer/cpu.max", "400000 100000\n"}, {"outer/inner/cpu.max", "200000 100000\n"}},
       2},
      {"no quota anywhere",
       "0::/outer/inner\n",
       {{"outer/cpu.max", "max 100000\n"}, {"outer/inner/cpu.max", "max 100000\n"}},
       kNone},
      {"a malformed level limits nothing",
       "0::/outer/inner\n",
       {{"outer/cpu.max", "300000 100000\n"}, {"outer/inner/cpu.max", "300000/100000\n"}},
       3},
      {"an unreadable level limits nothing",
       "0::/outer/inner\n",
       {{"outer/cpu.max", "300000 100000\n"}, {"outer/inner/cpu.max", std::nullopt}},
       3},
      {"the cgroup's folder is not mounted: the top is a container's own",
       "0::/docker/4f2a\n",
       {{"cpu.max", "300000 100000\n"}},
       3},
      {"outside the cgroup namespace: the top is no parent",
       "0::/../sibling\n",
       {{"cpu.max", "100000 100000\n"}},
       kNone},
      {"v1's cpu controller",
       "5:cpu,cpuacct:/job\n",
       {{v1 + "job/cpu.cfs_quota_us", "150000\n"}, {v1 + "job/cpu.cfs_period_us", "100000\n"}},
       2},
      {"v1 without a quota",
       "5:cpu,cpuacct:/job\n",
       {{v1 + "job/cpu.cfs_quota_us", "-1\n"}, {v1 + "job/cpu.cfs_period_us", "100000\n"}},
       kNone},
      {"v1 with half the period missing",
       "5:cpu,cpuacct:/job\n",
       {{v1 + "job/cpu.cfs_quota_us", "150000\n"}},
       kNone},
      {"another v1 controller's folder is not read",
       "3:cpuset:/job\n",
       {{"cpuset/job/cpu.cfs_quota_us", "100000\n"}, {"cpuset/job/cpu.cfs_period_us", "100000\n"}},
       kNone},
      {"v1 and v2 together",
       "0::/job\n5:cpu,cpuacct:/job\n",
       {{"job/cpu.max", "200000 100000\n"},
        {v1 + "job/cpu.cfs_quota_us", "300000\n"},
        {v1 + "job/cpu.cfs_period_us", "100000\n"}},
       2},
      {"a line that is no cgroup", "garbage\n0:/job\n", {{"cpu.max", "100000 100000\n"}}, kNone},
  };
  for (const Case& c : cases) {
    // A new directory for each case keeps one case's quota files from limiting the next.
    testing::ScratchDirectory mounts("kelvo-cgroup");
    for (const auto& [name, content] : c.files) {
      const std::filesystem::path path = mounts.Path(name);
      std::filesystem::create_directories(content ? path.parent_path() : path);
      if (content) mounts.Write(name, *content);
    }
    EXPECT_EQ(CgroupCpuLimit(c.self_cgroup, mounts.directory()), c.cpus) << c.what;
  }
}

}  // namespace
}  // namespace kelvo
