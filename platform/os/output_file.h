#pragma once
// Output that appears under its name only when it is complete and on disk. Until Commit the
// bytes go to a temporary file beside the target; any failure, or an object that goes without
// being committed, removes the temporary and leaves an existing target exactly as it was.
// Write or Commit after a commit, a discard or a failure is a caller's bug (std::logic_error).
// An ending signal (ending_signals.h) ends the program at the next Write or before the rename,
// and the temporary goes with it. The target's directory is opened once, at Create, and the
// temporary is made, renamed and removed relative to it (held_directory.h).

#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/os/byte_stream.h"
#include "platform/os/file_identity.h"
#include "platform/os/held_directory.h"
#include "platform/os/outcome.h"
#include "platform/os/unique_fd.h"

namespace kelvo {

// What an output may keep of the file it was made from.
struct FileAttributes {
  mode_t permission_bits = 0;
  timespec modified{};
};

// Those of the file `path` leads to; nullopt when it cannot be read.
std::optional<FileAttributes> FileAttributesOf(const std::string& path);

class OutputFile final : public ByteSink {
 public:
  // Refuses a target that exists and is not a regular file (a symbolic link included), and an
  // existing one unless replace_existing; then creates the temporary ".<name>.kelvo-XXXXXX"
  // (mode 0600) in the target's directory.
  static Outcome<OutputFile> Create(const std::string& target, bool replace_existing);

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // discards unless committed

  // Writes all of it. A failure discards the output.
  Status Write(std::span<const uint8_t> bytes) override;

  // The permission bits and modification time Commit gives the file, instead of the mode a new
  // file would get and the time of writing.
  void KeepAttributes(mode_t permission_bits, timespec modified);

  // Commit replaces the target only while its name still leads to `file`, as it was then: a
  // file that has taken the name since stays, and the commit fails. For an output that is to
  // take the place of the very file it was made from.
  void ReplaceOnly(const FileIdentity& file);

  // Gives the file its mode (by default the one a new file would get: 0666 less the umask),
  // flushes it to disk and renames it over the target. Without replace_existing a file that
  // appeared at the target meanwhile is never replaced. A failure discards the output.
  Status Commit();

  // Removes the temporary; nothing to do once committed or discarded.
  void Discard();

  const std::string& target() const { return target_; }

 private:
  OutputFile(std::string target, std::shared_ptr<const HeldDirectory> directory,
             std::string temporary, UniqueFd fd, bool replace_existing);
  Status Fail(Failure failure);
  Status MoveIntoPlace();
  void RequirePending(const char* operation) const;

  std::string target_;                              // the path, for messages
  std::shared_ptr<const HeldDirectory> directory_;  // the target's
  std::string name_;                                // the target's entry in it
  std::string temporary_;                           // the temporary's entry in it
  UniqueFd fd_;                                     // open while pending, until Commit closes it
  bool replace_existing_ = false;
  bool pending_ = false;  // the temporary exists and is ours to remove
  std::optional<mode_t> permission_bits_;
  std::optional<timespec> modified_;
  std::optional<FileIdentity> replaced_;  // the only file the target may be, when set
};

}  // namespace kelvo
