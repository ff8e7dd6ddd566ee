#pragma once
// The entries of a directory, each with its own kind: a symbolic link is not followed.

#include <string>
#include <vector>

namespace kelvo {

enum class EntryKind { kDirectory, kSymbolicLink, kRegularFile, kOther };

struct DirectoryEntry {
  std::string name;
  EntryKind kind;
};

struct DirectoryListing {
  std::vector<DirectoryEntry> entries;  // in the directory's order, without "." and ".."
  int error = 0;                        // errno of what cut the listing short, else 0
};

DirectoryListing ListDirectory(const std::string& directory);

}  // namespace kelvo
