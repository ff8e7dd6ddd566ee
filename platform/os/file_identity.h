#pragma once
// Which file a plan or a run opened, and as it was then. Between that open and what is later
// done through the file's name, the name may come to lead to another file, or the file may be
// written to; whatever acts through the name asks MatchFile first.

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  uint64_t size = 0;  // and modification time, when it was opened
  timespec modified{};
  timespec changed{};  // the inode's change time, which no writer can set back
  uint64_t links = 1;  // its names, then; not part of what MatchFile compares
};

// The file itself, whatever it holds: two names with the same key name the same file.
struct FileKey {
  dev_t device = 0;
  ino_t inode = 0;

  auto operator<=>(const FileKey&) const = default;
};

FileKey FileKeyOf(const FileIdentity& identity);
// The file `path` leads to now, through symbolic links; nullopt when there is none.
std::optional<FileKey> FileKeyAt(const std::string& path);

struct FileKeyAndSize {
  FileKey key;
  uint64_t size = 0;  // a regular file's; 0 for any other
};
// As FileKeyAt, with the size in the same look.
std::optional<FileKeyAndSize> FileKeyAndSizeAt(const std::string& path);

// The file `info` (from fstat or fstatat) describes.
FileIdentity IdentityOf(const struct stat& info);

// How the file a name leads to now stands to the regular file opened before.
enum class FileMatch {
  kSame,     // the very file, its size and modification time as they were
  kChanged,  // the very file, but its size or modification time is not what was opened
  kOther,    // another file, or one that is no regular file
};

// `now` as fstat or fstatat gives it.
FileMatch MatchFile(const FileIdentity& opened, const struct stat& now);
// `now` as a regular file was when it was opened since (input_file.h refuses any other).
FileMatch MatchFile(const FileIdentity& opened, const FileIdentity& now);

}  // namespace kelvo
