#include "platform/os/removal_blocker.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/os/paths.h"

namespace kelvo {

int RemovalBlocker(const std::string& path, const struct stat& file) {
  const std::string directory_part = DirectoryPart(path);
  const char* directory = directory_part.empty() ? "." : directory_part.c_str();
  struct stat holder;
  if (faccessat(AT_FDCWD, directory, W_OK | X_OK, AT_EACCESS) != 0 ||
      stat(directory, &holder) != 0) {
    return errno;
  }
  // In a sticky directory only the file's or the directory's owner renames and unlinks.
  const uid_t user = geteuid();
  if ((holder.st_mode & S_ISVTX) != 0 && user != 0 && user != file.st_uid &&
      user != holder.st_uid) {
    return EPERM;
  }
  return 0;
}

}  // namespace kelvo
