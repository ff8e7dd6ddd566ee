// Preloaded into kelvo by its tests (LD_PRELOAD) to watch a disposal from outside. Truncation is
// refused, so a descriptor the test keeps open on the input shows what the last pass left in
// the file; with KELVO_TEST_REFUSE_UNLINK set, deleting is refused too, so the disposal fails.
// KELVO_TEST_READ_ONLY stands for a file system gone read-only: the rename to a one-character
// name and every unlink fail with EROFS.
// KELVO_TEST_SWAP_DIRECTORY=DIR:MOVED:OTHER stands in for a neighbour who, at the worst moment
// (just before the source's rename to a one-character name), moves DIR to MOVED and puts a
// symbolic link to OTHER in its place.

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

extern "C" int ftruncate(int, off_t) noexcept {
  errno = EPERM;
  return -1;
}

namespace {

bool IsOneCharacterName(const char* path) {
  const char* name = strrchr(path, '/');
  name = name == nullptr ? path : name + 1;
  return strcmp(name, "\xC2\xA0") == 0;  // the byte 255 of code page 437 (U+00A0) in UTF-8
}

void SwapDirectory() {
  const char* swap = getenv("KELVO_TEST_SWAP_DIRECTORY");
  if (swap == nullptr) return;
  const std::string parts = swap;
  const size_t first = parts.find(':'), second = parts.find(':', first + 1);
  const std::string directory = parts.substr(0, first);
  const std::string moved = parts.substr(first + 1, second - first - 1);
  if (rename(directory.c_str(), moved.c_str()) != 0 ||
      symlink(parts.substr(second + 1).c_str(), directory.c_str()) != 0) {
    abort();
  }
  unsetenv("KELVO_TEST_SWAP_DIRECTORY");
}

bool ReadOnly() { return getenv("KELVO_TEST_READ_ONLY") != nullptr; }

}  // namespace

extern "C" int renameat2(int from_fd, const char* from, int to_fd, const char* to,
                         unsigned int flags) noexcept {
  if (IsOneCharacterName(to) && ReadOnly()) {
    errno = EROFS;
    return -1;
  }
  if (IsOneCharacterName(to)) SwapDirectory();
  return static_cast<int>(syscall(SYS_renameat2, from_fd, from, to_fd, to, flags));
}

extern "C" int unlinkat(int directory_fd, const char* path, int flags) noexcept {
  if (getenv("KELVO_TEST_REFUSE_UNLINK") != nullptr || ReadOnly()) {
    errno = ReadOnly() ? EROFS : EPERM;
    return -1;
  }
  return static_cast<int>(syscall(SYS_unlinkat, directory_fd, path, flags));
}
