/*
 * Lists one directory through a single open descriptor, asking for an entry's status only when
 * readdir does not give its kind. A failure ends the listing but keeps the entries already found,
 * so callers must look at the error as well as the entries.
 */
#include "platform/os/directory_listing.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace kelvo {
namespace {

EntryKind KindOfMode(mode_t mode) {
  return S_ISDIR(mode) ? EntryKind::kDirectory
         : S_ISLNK(mode) ? EntryKind::kSymbolicLink
         : S_ISREG(mode) ? EntryKind::kRegularFile
                         : EntryKind::kOther;
}

// The kind readdir gives, or lstat's where the file system does not say; false with errno.
bool KindOf(DIR* directory, const dirent& found, EntryKind& kind) {
  switch (found.d_type) {
    case DT_DIR:
      kind = EntryKind::kDirectory;
      return true;
    case DT_LNK:
      kind = EntryKind::kSymbolicLink;
      return true;
    case DT_REG:
      kind = EntryKind::kRegularFile;
      return true;
    case DT_UNKNOWN:
      break;
    default:
      kind = EntryKind::kOther;
      return true;
  }
  struct stat info;
  // Looks the name up relative to the open directory, so the answer does not depend on the path
  // still leading there.
  if (fstatat(dirfd(directory), found.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  kind = KindOfMode(info.st_mode);
  return true;
}

}  // namespace

DirectoryListing ListDirectory(const std::string& directory) {
  DirectoryListing listing;
  const int fd = openat(AT_FDCWD, directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Once fdopendir succeeds the stream owns fd and closedir closes it; only when it fails is fd
  // closed by hand below.
  const std::unique_ptr<DIR, int (*)(DIR*)> open(fd < 0 ? nullptr : fdopendir(fd), closedir);
  if (!open) {
    // Saved before close, which may overwrite errno.
    listing.error = errno;
    if (fd >= 0) close(fd);
    return listing;
  }
  for (;;) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end, so
    // only a cleared errno tells them apart.
    errno = 0;
    const dirent* found = readdir(open.get());
    if (found == nullptr) {
      listing.error = errno;
      return listing;
    }
    const std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    EntryKind kind;
    if (!KindOf(open.get(), *found, kind)) {
      listing.error = errno;
      return listing;
    }
    listing.entries.push_back(DirectoryEntry{name, kind});
  }
}

}  // namespace kelvo
