#include "platform/os/free_descriptors.h"

#include <errno.h>
#include <sys/resource.h>

#include "platform/os/directory_listing.h"

namespace kelvo {

std::optional<size_t> FreeDescriptors() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::nullopt;
  }
  const DirectoryListing open = ListDirectory("/proc/self/fd");
  if (open.error == EMFILE || open.error == ENFILE) return 0;  // not one to spare
  if (open.error != 0) return std::nullopt;
  // The listing lists its own descriptor too, closed again by now.
  const size_t held = open.entries.empty() ? 0 : open.entries.size() - 1;
  return limit.rlim_cur > held ? static_cast<size_t>(limit.rlim_cur - held) : 0;
}

}  // namespace kelvo
