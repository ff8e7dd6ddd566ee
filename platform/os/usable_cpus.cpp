#include "platform/os/usable_cpus.h"

#include <errno.h>
#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/os/cgroup_cpu_quota.h"

namespace kelvo {
namespace {

struct CpuSetFree {
  void operator()(cpu_set_t* set) const { CPU_FREE(set); }
};

// Far beyond any kernel's CPU limit: the doubling below ends by then.
constexpr int kMostCpus = 1 << 22;

}  // namespace

std::optional<unsigned> AffinityCpus() {
  // The kernel refuses a set smaller than its own CPU count, so the set grows until it fits.
  for (int cpus = CPU_SETSIZE; cpus <= kMostCpus; cpus *= 2) {
    const std::unique_ptr<cpu_set_t, CpuSetFree> set(CPU_ALLOC(cpus));
    if (set == nullptr) return std::nullopt;
    const size_t size = CPU_ALLOC_SIZE(cpus);
    if (sched_getaffinity(0, size, set.get()) == 0) {
      return static_cast<unsigned>(CPU_COUNT_S(size, set.get()));
    }
    if (errno != EINVAL) return std::nullopt;
  }
  return std::nullopt;
}

unsigned UsableCpus() {
  unsigned cpus = AffinityCpus().value_or(std::thread::hardware_concurrency());
  if (const std::optional<unsigned> quota = ProcessCgroupCpuLimit()) cpus = std::min(cpus, *quota);
  return std::max(1u, cpus);
}

}  // namespace kelvo
