#pragma once
// A regular file opened for reading; anything else (directory, device, FIFO, socket) is refused
// at the door, so no run ever reads or disposes of one. Its directory is opened first and held,
// so that what becomes of the file later is done there (held_directory.h).

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/os/byte_stream.h"
#include "platform/os/file_identity.h"
#include "platform/os/held_directory.h"
#include "platform/os/outcome.h"
#include "platform/os/unique_fd.h"

namespace kelvo {

class InputFile final : public ByteSource {
 public:
  static Outcome<InputFile> Open(const std::string& path);

  // The file as it was when it was opened.
  const FileIdentity& identity() const { return identity_; }
  uint64_t Size() const { return identity_.size; }
  // Fails when the open file's size, modification or change time is no longer what it was at
  // the open: something wrote to it (or truncated it) while it was read.
  Status CheckUnchanged() const;

  // Fills the buffer unless the end of the file comes first; returns how much was read. An
  // ending signal (ending_signals.h) ends the program here.
  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

  // The same open file read again from `offset` on, leaving this one's position alone; it
  // must not outlive this file.
  std::unique_ptr<ByteSource> RereadFrom(uint64_t offset) const;

  const std::string& path() const { return path_; }
  const std::shared_ptr<const HeldDirectory>& directory() const { return directory_; }

 private:
  InputFile(std::string path, std::shared_ptr<const HeldDirectory> directory, UniqueFd fd,
            const struct stat& info);
  friend class InputFileReread;
  // read or, from `offset` (>= 0), pread until `buffer` is full or the file ends.
  Outcome<size_t> ReadFully(std::span<uint8_t> buffer, int64_t offset) const;

  std::string path_;
  std::shared_ptr<const HeldDirectory> directory_;
  UniqueFd fd_;
  FileIdentity identity_;
};

}  // namespace kelvo
