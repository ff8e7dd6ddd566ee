#pragma once
// A directory opened once and held for a run, so that its entries are found, created, renamed
// and removed relative to it: a directory on the path swapped for a symbolic link meanwhile
// cannot send any of that elsewhere.

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/os/outcome.h"
#include "platform/os/unique_fd.h"

namespace kelvo {

class HeldDirectory {
 public:
  // The directory `path` lies in (its directory part; the current directory when it has none),
  // resolved now, once.
  static Outcome<std::shared_ptr<const HeldDirectory>> Of(const std::string& path);

  int fd() const { return fd_.get(); }
  // For messages: the directory part, or "." for the current directory.
  const std::string& shown() const { return shown_; }

  // The entry itself, a symbolic link not followed; false with errno when there is none.
  bool Stat(const std::string& name, struct stat& info) const;
  // Moves `from` to `to` only if no entry `to` exists; 0 or the errno.
  int RenameNoReplace(const std::string& from, const std::string& to) const;
  // Removes the entry `name`, no directory; 0 or the errno.
  int Unlink(const std::string& name) const;
  // Makes the changes to its entries durable (fsync); 0, or the errno. A file system that
  // cannot sync a directory (EINVAL) has nothing to make durable; a directory this process may
  // not read (mode 0300) cannot be opened for the sync: EACCES.
  int Flush() const;
  // 0 when the effective user may add, rename and remove entries here (write and search
  // permission); else the errno.
  int WriteAccess() const;

 private:
  HeldDirectory(UniqueFd fd, std::string shown) : fd_(std::move(fd)), shown_(std::move(shown)) {}

  UniqueFd fd_;
  std::string shown_;
};

// The name of `path` inside its directory ("." for a path that ends in '/').
std::string EntryName(std::string_view path);

}  // namespace kelvo
