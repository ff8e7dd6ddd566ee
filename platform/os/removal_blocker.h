#pragma once
// Whether this process could rename and remove a file, found out before anything is done to it.

#include <sys/stat.h>

#include <string>

namespace kelvo {

// 0 when the effective user may rename and remove `file`, as fstat gives it, from the
// directory of `path`, the name it was opened by: write and search permission, and in a sticky
// directory (/tmp) ownership of the file or the directory, or root. Else the errno that would
// stop it, EPERM for the sticky directory.
int RemovalBlocker(const std::string& path, const struct stat& file);

}  // namespace kelvo
