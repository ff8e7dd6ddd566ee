#include "platform/os/input_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/os/ending_signals.h"
#include "platform/os/system_failure.h"

namespace kelvo {

Outcome<InputFile> InputFile::Open(const std::string& path) {
  Outcome<std::shared_ptr<const HeldDirectory>> directory = HeldDirectory::Of(path);
  if (!directory)
    return SystemFailure("cannot open " + Quoted(path), directory.failure().error_number);
  // Non-blocking, so that opening a FIFO returns at once and fstat can refuse it.
  UniqueFd fd(openat((*directory)->fd(), EntryName(path).c_str(),
                     O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd) return SystemFailure("cannot open " + Quoted(path), errno);
  struct stat info;
  Failure failure;
  if (fstat(fd.get(), &info) != 0) {
    failure = SystemFailure("cannot open " + Quoted(path), errno);
  } else if (S_ISDIR(info.st_mode)) {
    failure.message = Quoted(path) + " is a directory";
  } else if (!S_ISREG(info.st_mode)) {
    failure.message = Quoted(path) + " is not a regular file";
  }
  if (!failure.message.empty()) return failure;
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return InputFile(path, std::move(*directory), std::move(fd), info);
}

InputFile::InputFile(std::string path, std::shared_ptr<const HeldDirectory> directory, UniqueFd fd,
                     const struct stat& info)
    : path_(std::move(path)),
      directory_(std::move(directory)),
      fd_(std::move(fd)),
      identity_(IdentityOf(info)) {}

Outcome<size_t> InputFile::Read(std::span<uint8_t> buffer) { return ReadFully(buffer, -1); }

Outcome<size_t> InputFile::ReadFully(std::span<uint8_t> buffer, int64_t offset) const {
  size_t filled = 0;
  while (filled < buffer.size()) {
    EndIfSignalled();
    uint8_t* const into = buffer.data() + filled;
    const size_t wanted = buffer.size() - filled;
    const ssize_t got = offset < 0
                            ? read(fd_.get(), into, wanted)
                            : pread(fd_.get(), into, wanted, offset + static_cast<off_t>(filled));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return SystemFailure("cannot read " + Quoted(path_), errno);
    }
    filled += static_cast<size_t>(got);
  }
  return filled;
}

// Reads through pread, so the file's own position stays where its reader left it.
class InputFileReread final : public ByteSource {
 public:
  InputFileReread(const InputFile& file, uint64_t offset) : file_(file), offset_(offset) {}

  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    Outcome<size_t> got = file_.ReadFully(buffer, static_cast<int64_t>(offset_));
    if (got) offset_ += *got;
    return got;
  }

 private:
  const InputFile& file_;
  uint64_t offset_;
};

Status InputFile::CheckUnchanged() const {
  struct stat info;
  if (fstat(fd_.get(), &info) != 0) return SystemFailure("cannot check " + Quoted(path_), errno);
  const FileIdentity now = IdentityOf(info);
  const bool same = MatchFile(identity_, now) == FileMatch::kSame &&
                    now.changed.tv_sec == identity_.changed.tv_sec &&
                    now.changed.tv_nsec == identity_.changed.tv_nsec;
  if (same) return {};
  return Failure{Quoted(path_) + " changed while it was read"};
}

std::unique_ptr<ByteSource> InputFile::RereadFrom(uint64_t offset) const {
  return std::make_unique<InputFileReread>(*this, offset);
}

}  // namespace kelvo
