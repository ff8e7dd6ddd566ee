#include "container/runs/disposal_blocker.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/paths.h"
#include "platform/os/unique_fd.h"

namespace kelvo {

int DisposalBlocker(const std::string& path, WipeMode mode) {
  if (mode == WipeMode::kKeep) return 0;
  // As the passes open it; non-blocking, so that a FIFO put in its place does not hang.
  const UniqueFd fd(open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd) return errno;
  struct stat file;
  if (fstat(fd.get(), &file) != 0) return errno;
  const std::string directory_part = DirectoryPart(path);
  const char* directory = directory_part.empty() ? "." : directory_part.c_str();
  struct stat holder;
  if (faccessat(AT_FDCWD, directory, W_OK | X_OK, AT_EACCESS) != 0 ||
      stat(directory, &holder) != 0) {
    return errno;
  }
  // In a sticky directory (/tmp) only the file's or the directory's owner renames and unlinks.
  const uid_t user = geteuid();
  if ((holder.st_mode & S_ISVTX) != 0 && user != 0 && user != file.st_uid &&
      user != holder.st_uid) {
    return EPERM;
  }
  return 0;
}

}  // namespace kelvo
