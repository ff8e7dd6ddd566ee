#include "platform/os/file_in_place.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/os/ending_signals.h"

namespace kelvo {
namespace {

// Non-blocking, so that a FIFO put in the file's place does not hang the open.
constexpr int kInPlaceFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

}  // namespace

FileInPlace FileInPlace::Open(const std::string& path) {
  return FileInPlace(UniqueFd(open(path.c_str(), kInPlaceFlags)));
}

FileInPlace FileInPlace::Open(const HeldDirectory& directory, const std::string& name) {
  return FileInPlace(UniqueFd(openat(directory.fd(), name.c_str(), kInPlaceFlags)));
}

bool FileInPlace::Stat(struct stat& info) const { return fstat(fd_.get(), &info) == 0; }

int FileInPlace::WriteAt(const uint8_t* bytes, size_t length, uint64_t offset) const {
  while (length > 0) {
    const ssize_t written = pwrite(fd_.get(), bytes, length, static_cast<off_t>(offset));
    // An ending signal cuts the overwriting short: the caller is to remove the file.
    if (written < 0 && errno == EINTR && !EndingSignalNoted()) continue;
    if (written <= 0) return written < 0 ? errno : ENOSPC;
    bytes += written;
    length -= static_cast<size_t>(written);
    offset += static_cast<uint64_t>(written);
  }
  return 0;
}

int FileInPlace::FlushData() const { return fdatasync(fd_.get()) == 0 ? 0 : errno; }

int FileInPlace::Truncate() const { return ftruncate(fd_.get(), 0) == 0 ? 0 : errno; }

}  // namespace kelvo
