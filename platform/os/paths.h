#pragma once
// Path names as the programs split and compare them: '/' separates, nothing else is special.

#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/file_identity.h"

namespace kelvo {

// The longest path the system takes (PATH_MAX less its NUL): a field that cuts a path shorter
// than this points at another file.
inline constexpr size_t kLongestPath = PATH_MAX - 1;

// Up to and including the last '/'; "" when there is none.
std::string DirectoryPart(std::string_view path);

// What follows the last '/'.
std::string NamePart(std::string_view path);

// The directory part and a name, with a '/' between them when the part lacks one.
std::string JoinDirectoryPart(std::string_view directory_part, std::string_view name);

// The path as one argument for another program: a relative one that begins with '-' gets "./"
// before it, so that the program cannot take the name for an option.
std::string PathArgument(std::string_view path);

// The directory of the running program, with a '/' at its end, from /proc/self/exe (symbolic
// links resolved); "" when it cannot be read.
std::string ExecutableDirectory();

// A directory entry of that name exists: any type, a dangling symbolic link included.
bool EntryExists(const std::string& path);
// The entry itself is a regular file, or a symbolic link (which is not followed).
bool IsRegularFileEntry(const std::string& path);
bool IsSymbolicLink(const std::string& path);
// The path leads to a directory, through symbolic links too.
bool IsDirectory(const std::string& path);

// The entry however its path is spelt: its directory's device and inode, and its name; for a
// directory that cannot be found, no directory and the absolute, lexically normalised path.
struct EntryId {
  std::optional<FileKey> directory;
  std::string name;

  bool operator==(const EntryId&) const = default;
};
EntryId EntryIdOf(const std::string& path);

// Lexically normalised, without a trailing '/' ("/" stays).
std::string NormalPath(std::string_view path);
// `name` inside `directory`, or `name` itself when it is absolute; normalised as above.
std::string NormalPathIn(std::string_view directory, std::string_view name);
// The absolute form of `path`, of the current directory for ""; nullopt when it has none.
std::optional<std::string> AbsolutePath(const std::string& path);

// Both exist as the same device and inode, or their absolute, lexically normalised forms are
// equal (which also catches two spellings of a file that does not exist yet).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace kelvo
