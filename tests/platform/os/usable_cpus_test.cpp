#include "platform/os/usable_cpus.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kelvo {
namespace {

// Holds this process to the first `count` CPUs of its mask.
bool KeepFirstCpus(int count) {
  cpu_set_t mine;
  if (sched_getaffinity(0, sizeof mine, &mine) != 0) return false;
  cpu_set_t kept;
  CPU_ZERO(&kept);
  for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&kept) < count; ++cpu) {
    if (CPU_ISSET(cpu, &mine)) CPU_SET(cpu, &kept);
  }
  return CPU_COUNT(&kept) == count && sched_setaffinity(0, sizeof kept, &kept) == 0;
}

// What `count` says in a child held to `cpus` CPUs; -1 when the child could not be held.
int InChildOnCpus(int cpus, const std::function<unsigned()>& count) {
  const pid_t child = fork();
  if (child == 0) _exit(KeepFirstCpus(cpus) ? static_cast<int>(count()) : 255);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// As taskset -c would hold the process.
TEST(UsableCpusTest, FollowsTheAffinityMask) {
  const unsigned available = AffinityCpus().value_or(0);
  ASSERT_GE(available, 1u);
  for (int cpus = 1; cpus <= 3; ++cpus) {
    if (static_cast<unsigned>(cpus) > available) break;
    EXPECT_EQ(InChildOnCpus(cpus, [] { return AffinityCpus().value_or(0); }), cpus);
    const int usable = InChildOnCpus(cpus, UsableCpus);
    EXPECT_GE(usable, 1) << cpus << " CPUs";
    EXPECT_LE(usable, cpus) << cpus << " CPUs";
  }
  EXPECT_GE(UsableCpus(), 1u);
  EXPECT_LE(UsableCpus(), available);
}

}  // namespace
}  // namespace kelvo
