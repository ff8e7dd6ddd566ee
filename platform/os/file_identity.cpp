/*
 * Reduces stat results to file identities and compares them. Device and inode decide whether it is
 * the same file; size and modification time decide whether it was changed.
 */
#include "platform/os/file_identity.h"

namespace kelvo {

FileIdentity IdentityOf(const struct stat& info) {
  return {info.st_dev,  info.st_ino,  static_cast<uint64_t>(info.st_size),
          info.st_mtim, info.st_ctim, static_cast<uint64_t>(info.st_nlink)};
}

FileKey FileKeyOf(const FileIdentity& identity) { return {identity.device, identity.inode}; }

std::optional<FileKey> FileKeyAt(const std::string& path) {
  struct stat info;
  // Any failure of stat, not just a missing file, gives nullopt.
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileKey{info.st_dev, info.st_ino};
}

std::optional<FileKeyAndSize> FileKeyAndSizeAt(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileKeyAndSize{{info.st_dev, info.st_ino},
                        S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0};
}

FileMatch MatchFile(const FileIdentity& opened, const struct stat& now) {
  return S_ISREG(now.st_mode) ? MatchFile(opened, IdentityOf(now)) : FileMatch::kOther;
}

FileMatch MatchFile(const FileIdentity& opened, const FileIdentity& now) {
  if (now.device != opened.device || now.inode != opened.inode) return FileMatch::kOther;
  // The change time and link count are left out on purpose of the comparison: a new hard link
  // alters both, yet the file still counts as kSame.
  if (now.size != opened.size || now.modified.tv_sec != opened.modified.tv_sec ||
      now.modified.tv_nsec != opened.modified.tv_nsec) {
    return FileMatch::kChanged;
  }
  return FileMatch::kSame;
}

}  // namespace kelvo
