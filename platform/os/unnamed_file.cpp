/*
 * The file is written and read through one descriptor, whose single offset Rewind moves back
 * between the two.
 */
#include "platform/os/unnamed_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace kelvo {

UniqueFd CreateUnnamedFile(const std::string& directory) {
  return UniqueFd(open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

bool Rewind(int fd) { return lseek(fd, 0, SEEK_SET) == 0; }

}  // namespace kelvo
