#include "platform/os/held_directory.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "platform/os/paths.h"
#include "platform/os/system_failure.h"

namespace kelvo {

Outcome<std::shared_ptr<const HeldDirectory>> HeldDirectory::Of(const std::string& path) {
  const std::string part = DirectoryPart(path);
  const std::string shown = part.empty() ? "." : part;
  // O_PATH: a directory we may search but not list still holds our files.
  UniqueFd fd(open(shown.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return SystemFailure("cannot open directory " + Quoted(shown), errno);
  return std::shared_ptr<const HeldDirectory>(new HeldDirectory(std::move(fd), shown));
}

bool HeldDirectory::Stat(const std::string& name, struct stat& info) const {
  return fstatat(fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

int HeldDirectory::RenameNoReplace(const std::string& from, const std::string& to) const {
  const int held = fd();
  if (renameat2(held, from.c_str(), held, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse a rename; link() refuses an existing name just as well.
  if (linkat(held, from.c_str(), held, to.c_str(), 0) != 0) return errno;
  Unlink(from);
  return 0;
}

int HeldDirectory::Unlink(const std::string& name) const {
  return unlinkat(fd(), name.c_str(), 0) == 0 ? 0 : errno;
}

int HeldDirectory::Flush() const {
  // The held descriptor (O_PATH) cannot be synced itself.
  const UniqueFd readable(openat(fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable) return errno;
  return fsync(readable.get()) == 0 || errno == EINVAL ? 0 : errno;
}

int HeldDirectory::WriteAccess() const {
  return faccessat(fd(), ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::string EntryName(std::string_view path) {
  const std::string name = NamePart(path);
  return name.empty() ? "." : name;
}

}  // namespace kelvo
