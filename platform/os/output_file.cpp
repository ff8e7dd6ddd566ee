#include "platform/os/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

#include "platform/os/ending_signals.h"
#include "platform/os/file_identity.h"
#include "platform/os/paths.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

constexpr char kTemporarySuffix[] = ".kelvo-XXXXXX";

// The longest part of the target's name the temporary keeps, so that "." + part + suffix still
// fits in one directory entry.
constexpr size_t kTemporaryStemLimit = NAME_MAX - 1 - (sizeof kTemporarySuffix - 1);

// umask() can only be read by setting it, which races with files other threads create; so it
// is read once, while the program starts and has only one thread.
mode_t ReadUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}
const mode_t kProcessUmask = ReadUmask();

mode_t NewFileMode() { return 0666 & ~kProcessUmask; }

}  // namespace

std::optional<FileAttributes> FileAttributesOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileAttributes{info.st_mode & 0777, info.st_mtim};
}

Outcome<OutputFile> OutputFile::Create(const std::string& target, bool replace_existing) {
  Outcome<std::shared_ptr<const HeldDirectory>> directory = HeldDirectory::Of(target);
  if (!directory) {
    return SystemFailure("cannot create " + Quoted(target), directory.failure().error_number);
  }
  struct stat info;
  if ((*directory)->Stat(EntryName(target), info)) {
    if (!S_ISREG(info.st_mode)) {
      return Failure{Quoted(target) + " exists and is not a regular file"};
    }
    if (!replace_existing) return Failure{Quoted(target) + " already exists", EEXIST};
  } else if (errno != ENOENT) {
    return SystemFailure("cannot create " + Quoted(target), errno);
  }
  std::string temporary = '.' + NamePart(target).substr(0, kTemporaryStemLimit) + kTemporarySuffix;
  UniqueFd fd(CreateTemporaryFile((*directory)->fd(), temporary));  // O_EXCL and mode 0600
  if (!fd) return SystemFailure("cannot create " + Quoted(target), errno);
  return OutputFile(target, std::move(*directory), std::move(temporary), std::move(fd),
                    replace_existing);
}

OutputFile::OutputFile(std::string target, std::shared_ptr<const HeldDirectory> directory,
                       std::string temporary, UniqueFd fd, bool replace_existing)
    : target_(std::move(target)),
      directory_(std::move(directory)),
      name_(EntryName(target_)),
      temporary_(std::move(temporary)),
      fd_(std::move(fd)),
      replace_existing_(replace_existing),
      pending_(true) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)),
      directory_(std::move(other.directory_)),
      name_(std::move(other.name_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::move(other.fd_)),
      replace_existing_(other.replace_existing_),
      pending_(std::exchange(other.pending_, false)),
      permission_bits_(other.permission_bits_),
      modified_(other.modified_),
      replaced_(other.replaced_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Discard();
    target_ = std::move(other.target_);
    directory_ = std::move(other.directory_);
    name_ = std::move(other.name_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::move(other.fd_);
    replace_existing_ = other.replace_existing_;
    pending_ = std::exchange(other.pending_, false);
    permission_bits_ = other.permission_bits_;
    modified_ = other.modified_;
    replaced_ = other.replaced_;
  }
  return *this;
}

OutputFile::~OutputFile() { Discard(); }

Status OutputFile::Write(std::span<const uint8_t> bytes) {
  RequirePending("Write");
  while (!bytes.empty()) {
    EndIfSignalled();
    const ssize_t written = write(fd_.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      return Fail(SystemFailure("cannot write " + Quoted(target_), written < 0 ? errno : ENOSPC));
    }
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return {};
}

void OutputFile::KeepAttributes(mode_t permission_bits, timespec modified) {
  permission_bits_ = permission_bits & 0777;
  modified_ = modified;
}

void OutputFile::ReplaceOnly(const FileIdentity& file) { replaced_ = file; }

Status OutputFile::Commit() {
  RequirePending("Commit");
  // Best effort: some file systems (FAT) refuse modes and times, and 0600 is the safe side.
  fchmod(fd_.get(), permission_bits_.value_or(NewFileMode()));
  if (modified_) {
    const timespec times[2] = {{0, UTIME_OMIT}, *modified_};
    futimens(fd_.get(), times);
  }
  if (fsync(fd_.get()) != 0) return Fail(SystemFailure("cannot write " + Quoted(target_), errno));
  struct stat written;
  if (fstat(fd_.get(), &written) != 0)
    return Fail(SystemFailure("cannot write " + Quoted(target_), errno));
  if (fd_.Close() != 0) return Fail(SystemFailure("cannot write " + Quoted(target_), errno));
  EndIfSignalled();  // the flush may have taken long; an ending signal leaves the target alone
  // Only what we wrote goes into place, not a file someone put under the temporary's name.
  struct stat entry;
  if (!directory_->Stat(temporary_, entry) ||
      MatchFile(IdentityOf(written), entry) == FileMatch::kOther) {
    return Fail(Failure{"cannot create " + Quoted(target_) + ": its temporary file was replaced"});
  }
  if (Status moved = MoveIntoPlace(); !moved) return Fail(moved.failure());
  ForgetTemporaryFile(directory_->fd(), temporary_);
  pending_ = false;
  if (const int error = directory_->Flush()) {
    return SystemFailure("cannot flush directory " + Quoted(directory_->shown()) +
                             " (the new entry " + Quoted(NamePart(target_)) +
                             " may not survive a crash)",
                         error);
  }
  return {};
}

Status OutputFile::MoveIntoPlace() {
  const int directory_fd = directory_->fd();
  if (replaced_) {
    struct stat entry;
    if (!directory_->Stat(name_, entry) || MatchFile(*replaced_, entry) != FileMatch::kSame) {
      return Failure{"cannot replace " + Quoted(target_) +
                     ": it is no longer the file that was read"};
    }
  }
  if (replace_existing_) {
    if (renameat(directory_fd, temporary_.c_str(), directory_fd, name_.c_str()) == 0) return {};
    return SystemFailure("cannot create " + Quoted(target_), errno);
  }
  const int error = directory_->RenameNoReplace(temporary_, name_);
  if (error == 0) return {};
  if (error == EEXIST) return Failure{Quoted(target_) + " already exists", EEXIST};
  return SystemFailure("cannot create " + Quoted(target_), error);
}

void OutputFile::Discard() {
  if (!pending_) return;
  fd_.Close();
  unlinkat(directory_->fd(), temporary_.c_str(), 0);
  ForgetTemporaryFile(directory_->fd(), temporary_);
  pending_ = false;
}

Status OutputFile::Fail(Failure failure) {
  Discard();
  return failure;
}

void OutputFile::RequirePending(const char* operation) const {
  if (!pending_) {
    throw std::logic_error(std::string("OutputFile::") + operation + " after commit or discard");
  }
}

}  // namespace kelvo
