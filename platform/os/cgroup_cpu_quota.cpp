/*
 * Works out how many CPUs the cgroup quotas allow, with nullopt meaning no limit throughout. Each
 * line of the process's cgroup list is split into its fields, and its path is walked from the
 * mount's top down, reading a quota in each folder. Stricter folds the results into the smallest
 * one. The v2 and v1 files differ only in how they are read: both end in CfsQuotaLimit.
 */
#include "platform/os/cgroup_cpu_quota.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/os/unique_fd.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

std::optional<uint64_t> Number(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits. "max" and "-1" fail here, which is how a missing quota becomes
  // no limit.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// nullopt for a file that cannot be read to its end, whatever the reason.
std::optional<std::string> SmallFile(const fs::path& path) {
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  std::string text;
  char buffer[512];
  for (;;) {
    const ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got == 0) return text;
    // An interrupted read falls through both checks and is tried again.
    if (got < 0 && errno != EINTR) return std::nullopt;
    if (got > 0) text.append(buffer, static_cast<size_t>(got));
  }
}

std::optional<unsigned> Stricter(std::optional<unsigned> a, std::optional<unsigned> b) {
  // A missing limit gives way to the other: nullopt and 4 give 4, while 2 and 4 give 2.
  if (!a || !b) return a ? a : b;
  return std::min(*a, *b);
}

// The fields are views into the text, which must outlive them. There is always at least one, and
// empty ones are kept: "/a/b" gives "", "a" and "b".
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (size_t at; (at = text.find(separator)) != std::string_view::npos;) {
    fields.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  fields.push_back(text);
  return fields;
}

std::optional<unsigned> V2Limit(const fs::path& folder) {
  const std::optional<std::string> cpu_max = SmallFile(folder / "cpu.max");
  return cpu_max ? CpuMaxLimit(*cpu_max) : std::nullopt;
}

std::optional<unsigned> V1Limit(const fs::path& folder) {
  const std::optional<std::string> quota = SmallFile(folder / "cpu.cfs_quota_us");
  const std::optional<std::string> period = SmallFile(folder / "cpu.cfs_period_us");
  return quota && period ? CfsQuotaLimit(*quota, *period) : std::nullopt;
}

// From the hierarchy's top down to the cgroup. The top is read even where the cgroup's own
// folder is missing: in a container without its own cgroup namespace the top is its cgroup.
template <class LimitOf>
std::optional<unsigned> StrictestOnThePath(const fs::path& hierarchy, std::string_view cgroup,
                                           LimitOf limit_of) {
  std::vector<std::string_view> names = Split(cgroup, '/');
  // Drops the empty name before the leading slash, so the path "/" leaves just the top to read.
  std::erase(names, std::string_view());
  // Outside the cgroup namespace's root: no folder here is the cgroup or one of its parents.
  if (std::find(names.begin(), names.end(), "..") != names.end()) return std::nullopt;
  fs::path folder = hierarchy;
  std::optional<unsigned> strictest = limit_of(folder);
  for (std::string_view name : names) {
    folder /= name;
    strictest = Stricter(strictest, limit_of(folder));
  }
  return strictest;
}

}  // namespace

std::optional<unsigned> CpuMaxLimit(std::string_view cpu_max) {
  const std::vector<std::string_view> fields = Split(cpu_max, ' ');
  if (fields.size() != 2) return std::nullopt;
  // The period still carries the file's final newline, which Number removes.
  return CfsQuotaLimit(fields[0], fields[1]);
}

std::optional<unsigned> CfsQuotaLimit(std::string_view quota, std::string_view period) {
  const std::optional<uint64_t> quota_us = Number(quota);
  const std::optional<uint64_t> period_us = Number(period);
  if (!quota_us || !period_us || *period_us == 0) return std::nullopt;
  // A quota of 150000 over a period of 100000 gives 1 + 1 = 2 CPUs. Rounding by the remainder
  // cannot overflow, as adding the period first could.
  const uint64_t cpus = *quota_us / *period_us + (*quota_us % *period_us != 0 ? 1 : 0);
  // A quota of 0 still gives 1, and a huge one stops at the largest unsigned instead of wrapping.
  return static_cast<unsigned>(std::clamp<uint64_t>(cpus, 1, std::numeric_limits<unsigned>::max()));
}

std::optional<unsigned> CgroupCpuLimit(std::string_view self_cgroup, const fs::path& mounts) {
  std::optional<unsigned> strictest;
  for (std::string_view line : Split(self_cgroup, '\n')) {
    // "id:controllers:path"; the path may hold ':' itself.
    const size_t first = line.find(':');
    // Also skips the empty field after the text's last newline.
    if (first == std::string_view::npos) continue;
    const size_t second = line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, first);
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const std::string_view path = line.substr(second + 1);
    // The v2 line has the form "0::/path", with an empty controller list.
    if (id == "0" && controllers.empty()) {
      strictest = Stricter(strictest, StrictestOnThePath(mounts, path, V2Limit));
    } else if (std::ranges::count(Split(controllers, ','), "cpu") != 0) {
      // The controllers are compared as whole names, so "cpu,cpuacct" matches and "cpuset" does
      // not. The folder keeps the list exactly as the line spells it.
      strictest =
          Stricter(strictest, StrictestOnThePath(mounts / std::string(controllers), path, V1Limit));
    }
  }
  return strictest;
}

std::optional<unsigned> ProcessCgroupCpuLimit() {
  const std::optional<std::string> self_cgroup = SmallFile("/proc/self/cgroup");
  return self_cgroup ? CgroupCpuLimit(*self_cgroup, "/sys/fs/cgroup") : std::nullopt;
}

}  // namespace kelvo
