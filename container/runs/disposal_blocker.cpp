/*
 * Tests ahead of a run whether its source could be disposed of; 0 means no obstacle, and kKeep
 * never opens the file.
 */
#include "container/runs/disposal_blocker.h"

#include <errno.h>

#include "platform/os/file_in_place.h"
#include "platform/os/removal_blocker.h"

namespace kelvo {

int DisposalBlocker(const std::string& path, WipeMode mode) {
  if (mode == WipeMode::kKeep) return 0;
  // As the passes open it.
  const FileInPlace file = FileInPlace::Open(path);
  if (!file) return errno;
  struct stat info;
  if (!file.Stat(info)) return errno;
  return RemovalBlocker(path, info);
}

}  // namespace kelvo
