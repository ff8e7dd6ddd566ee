// Preloaded into kelvo by its tests (LD_PRELOAD) to watch a disposal from outside. Truncation is
// refused, so a descriptor the test keeps open on the input shows what the last pass left in
// the file; with KELVO_TEST_REFUSE_UNLINK set, deleting is refused too, so the disposal fails.

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

extern "C" int ftruncate(int, off_t) noexcept {
  errno = EPERM;
  return -1;
}

extern "C" int unlinkat(int directory_fd, const char* path, int flags) noexcept {
  if (getenv("KELVO_TEST_REFUSE_UNLINK") != nullptr) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(syscall(SYS_unlinkat, directory_fd, path, flags));
}
