#pragma once
// The CPUs a cgroup's CPU quota lets the process keep busy: cgroup v2 states it in cpu.max,
// v1 in cpu.cfs_quota_us and cpu.cfs_period_us. A parent's quota limits its children too.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kelvo {

// cpu.max, "quota period": the quota in whole periods, rounded up, at least 1. nullopt for
// "max period" (no quota) and for text that is neither.
std::optional<unsigned> CpuMaxLimit(std::string_view cpu_max);

// The same from v1's two files; their quota -1 (none) is no number of microseconds.
std::optional<unsigned> CfsQuotaLimit(std::string_view quota, std::string_view period);

// The strictest limit over the cgroups `self_cgroup` (the text of /proc/self/cgroup) names and
// all their parents, in the hierarchies mounted under `mounts`: v2 at its top, v1's cpu
// controller in the folder named by its controllers ("cpu,cpuacct"). A file that cannot be read
// limits nothing.
std::optional<unsigned> CgroupCpuLimit(std::string_view self_cgroup,
                                       const std::filesystem::path& mounts);

// This process's, from /proc/self/cgroup and /sys/fs/cgroup.
std::optional<unsigned> ProcessCgroupCpuLimit();

}  // namespace kelvo
