#pragma once
// A regular file opened for reading; anything else (directory, device, FIFO, socket) is refused
// at the door, so no run ever reads or disposes of one. Its directory is opened first and held,
// so that what becomes of the file later is done there (held_directory.h).

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/byte_stream.h"
#include "platform/held_directory.h"
#include "platform/outcome.h"

namespace kelvo {

class InputFile final : public ByteSource {
 public:
  static Outcome<InputFile> Open(const std::string& path);

  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // The size and the modification time when it was opened.
  uint64_t Size() const { return size_; }
  const timespec& modified() const { return modified_; }

  // Fills the buffer unless the end of the file comes first; returns how much was read. An
  // ending signal (ending_signals.h) ends the program here.
  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

  // The same open file read again from `offset` on, leaving this one's position alone; it
  // must not outlive this file.
  std::unique_ptr<ByteSource> RereadFrom(uint64_t offset) const;

  const std::string& path() const { return path_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  const std::shared_ptr<const HeldDirectory>& directory() const { return directory_; }

 private:
  InputFile(std::string path, std::shared_ptr<const HeldDirectory> directory, int fd,
            const struct stat& info);
  friend class InputFileReread;
  void Close();
  // read or, from `offset` (>= 0), pread until `buffer` is full or the file ends.
  Outcome<size_t> ReadFully(std::span<uint8_t> buffer, int64_t offset) const;

  std::string path_;
  std::shared_ptr<const HeldDirectory> directory_;
  int fd_ = -1;  // -1 once moved from
  uint64_t size_ = 0;
  timespec modified_{};
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace kelvo
