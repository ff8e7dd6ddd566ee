/*
 * Two kinds of path work: cutting, joining and normalising a path's text, and asking the file
 * system about the entry it names. The text functions need no existing file. EntryIdOf and
 * IsSameFile use both: they identify by device and inode where these can be had, and fall back on
 * the absolute, normalised text.
 */
#include "platform/os/paths.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace kelvo {
namespace {

// When the absolute form cannot be formed, the path is normalised as given and may stay relative.
std::filesystem::path AbsoluteNormal(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal();
}

}  // namespace

// With NamePart it splits a path without loss: "a/b.txt" gives "a/" and "b.txt", "a/" gives "a/"
// and "".
std::string DirectoryPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? "" : path.substr(0, slash + 1));
}

std::string NamePart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string JoinDirectoryPart(std::string_view directory_part, std::string_view name) {
  std::string joined(directory_part);
  // An empty part gets no '/', which would turn the relative "x" into "/x" at the root.
  if (!joined.empty() && joined.back() != '/') joined += '/';
  return joined.append(name);
}

std::string PathArgument(std::string_view path) {
  std::string argument = path.starts_with('-') ? "./" : "";
  return argument.append(path);
}

std::string ExecutableDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? "" : DirectoryPart(executable.string());
}

bool EntryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool IsRegularFileEntry(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

EntryId EntryIdOf(const std::string& path) {
  const std::string directory = DirectoryPart(path);
  // Only the directory is looked up, so the entry itself need not exist, and two hard links in one
  // directory keep different ids although IsSameFile calls them the same.
  if (std::optional<FileKey> found = FileKeyAt(directory.empty() ? "." : directory)) {
    return {found, NamePart(path)};
  }
  std::error_code error;
  return {std::nullopt, std::filesystem::absolute(path, error).lexically_normal().string()};
}

std::string NormalPath(std::string_view path) {
  // "a/./b//" becomes "a/b/" and then "a/b"; the size test in the loop keeps "/" from becoming
  // empty.
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string NormalPathIn(std::string_view directory, std::string_view name) {
  return NormalPath((std::filesystem::path(directory) / name).string());
}

std::optional<std::string> AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute =
      path.empty() ? std::filesystem::current_path(error) : std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  return absolute.string();
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat info_a, info_b;
  // Inode numbers repeat across file systems, so the device must match too.
  if (stat(a.c_str(), &info_a) == 0 && stat(b.c_str(), &info_b) == 0 &&
      info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino) {
    return true;
  }
  return AbsoluteNormal(a) == AbsoluteNormal(b);
}

}  // namespace kelvo
