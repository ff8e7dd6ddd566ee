#pragma once
// A file opened for writing where it lies, to be overwritten, flushed and emptied in place.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/os/held_directory.h"
#include "platform/os/unique_fd.h"

namespace kelvo {

class FileInPlace {
 public:
  // `path`, or the entry `name` of `directory`. A symbolic link is not followed, and a FIFO
  // put in the file's place does not hang the open. Test with bool: errno tells why not.
  static FileInPlace Open(const std::string& path);
  static FileInPlace Open(const HeldDirectory& directory, const std::string& name);

  explicit operator bool() const { return static_cast<bool>(fd_); }

  // The open file itself; false with errno.
  bool Stat(struct stat& info) const;
  // Writes all `length` bytes at `offset`, a write cut by a signal retried; 0, or the errno
  // (ENOSPC when the system writes nothing). A write cut by an ending signal is not retried:
  // EINTR (ending_signals.h).
  int WriteAt(const uint8_t* bytes, size_t length, uint64_t offset) const;
  // Flushes the written data to disk; 0 or the errno.
  int FlushData() const;
  // Cuts the file to length 0; 0 or the errno.
  int Truncate() const;
  // Closes the file now.
  void Close() { fd_.Close(); }

 private:
  explicit FileInPlace(UniqueFd fd) : fd_(std::move(fd)) {}

  UniqueFd fd_;
};

}  // namespace kelvo
