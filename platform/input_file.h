#pragma once
// A regular file opened for reading; anything else (directory, device, FIFO, socket) is refused
// at the door, so no run ever reads or disposes of one.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/byte_stream.h"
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

  // The size when it was opened.
  uint64_t Size() const { return size_; }

  // Fills the buffer unless the end of the file comes first; returns how much was read. An
  // ending signal (ending_signals.h) ends the program here.
  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

  // The same open file read again from `offset` on, leaving this one's position alone; it
  // must not outlive this file.
  std::unique_ptr<ByteSource> RereadFrom(uint64_t offset) const;

  const std::string& path() const { return path_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

 private:
  InputFile(std::string path, int fd, uint64_t size, dev_t device, ino_t inode);
  friend class InputFileReread;
  void Close();
  // read or, from `offset` (>= 0), pread until `buffer` is full or the file ends.
  Outcome<size_t> ReadFully(std::span<uint8_t> buffer, int64_t offset) const;

  std::string path_;
  int fd_ = -1;  // -1 once moved from
  uint64_t size_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace kelvo
