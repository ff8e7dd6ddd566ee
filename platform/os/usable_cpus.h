#pragma once
// How many threads the process can keep busy at once: the CPUs it may run on, as its affinity
// mask (taskset, a container's cpuset) and its cgroup's CPU quota allow.

#include <optional>

namespace kelvo {

// The CPUs in the process's affinity mask, on machines of any size; nullopt when it cannot be
// read.
std::optional<unsigned> AffinityCpus();

// The affinity mask's CPUs (or the machine's, where the mask cannot be read) cut to the cgroup's
// quota; at least 1.
unsigned UsableCpus();

}  // namespace kelvo
