/*
 * Picks where a run's bytes go and hides the choice behind OutputTarget: OpenOutputTarget builds
 * the target, the caller writes into its sink(), and Commit() settles the result. A file is
 * committed by OutputFile, held standard output is copied out at that point, and the other kinds
 * have nothing left to do. An output or spool that cannot be created is reported before any byte
 * is written.
 */
#include "container/runs/output_target.h"

#include <errno.h>
#include <stdlib.h>

#include <vector>

#include "platform/os/descriptor_stream.h"
#include "platform/os/output_file.h"
#include "platform/os/system_failure.h"
#include "platform/os/unique_fd.h"
#include "platform/os/unnamed_file.h"

namespace kelvo {
namespace {

class FileTarget final : public OutputTarget {
 public:
  explicit FileTarget(OutputFile file) : file_(std::move(file)) {}
  ByteSink& sink() override { return file_; }
  Status Commit() override { return file_.Commit(); }

 private:
  OutputFile file_;
};

class StreamTarget final : public OutputTarget {
 public:
  ByteSink& sink() override { return out_; }
  // The bytes went out as they were written, so nothing waits here and nothing could be taken
  // back.
  Status Commit() override { return {}; }

 private:
  FdSink out_{kStandardOutput};
};

class NoTarget final : public OutputTarget {
 public:
  ByteSink& sink() override { return nothing_; }
  Status Commit() override { return {}; }

 private:
  NullSink nothing_;
};

struct SpoolFile {
  UniqueFd fd;
  std::string name;  // "the spool file in '/tmp'"
};

// Spools into an unlinked file, then copies it to standard output on Commit.
class HeldStreamTarget final : public OutputTarget {
 public:
  explicit HeldStreamTarget(SpoolFile spool)
      : fd_(std::move(spool.fd)), name_(std::move(spool.name)), spool_(fd_.get(), name_) {}
  ByteSink& sink() override { return spool_; }
  Status Commit() override {
    // spool_ wrote through this same descriptor and left its position at the end: without the
    // rewind the first read would find nothing and Commit would succeed with no output.
    if (!Rewind(fd_.get())) return SystemFailure("cannot read " + name_, errno);
    FdSource spooled(fd_.get(), name_);
    FdSink out(kStandardOutput);
    std::vector<uint8_t> block(size_t{1} << 16);
    // With full reads, 150000 spooled bytes go out as 65536, 65536 and 18928, and a read of 0 ends
    // the loop. After a failure midway, the blocks already written stay out.
    for (;;) {
      const Outcome<size_t> read = spooled.Read(block);
      if (!read) return read.failure();
      if (*read == 0) return {};
      if (Status written = out.Write({block.data(), *read}); !written) return written;
    }
  }

 private:
  // spool_ is built from fd_ and name_, so it must stay declared after both.
  UniqueFd fd_;
  std::string name_;
  FdSink spool_;
};

Outcome<SpoolFile> OpenSpoolFile() {
  const char* directory = getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  const std::string name = "the spool file in " + Quoted(directory);
  UniqueFd fd = CreateUnnamedFile(directory);
  if (!fd) return SystemFailure("cannot create " + name, errno);
  return SpoolFile{std::move(fd), name};
}

}  // namespace

std::optional<FileAttributes> AttributesOf(const std::string& path) {
  if (path == kStandardStream) return std::nullopt;
  return FileAttributesOf(path);
}

Outcome<std::unique_ptr<OutputTarget>> OpenOutputTarget(OutputKind kind, const std::string& path,
                                                        bool force,
                                                        const std::optional<FileAttributes>& keep) {
  switch (kind) {
    case OutputKind::kStandardOutput:
      return std::unique_ptr<OutputTarget>(new StreamTarget());
    case OutputKind::kNothing:
      return std::unique_ptr<OutputTarget>(new NoTarget());
    case OutputKind::kHeldStandardOutput: {
      Outcome<SpoolFile> spool = OpenSpoolFile();
      if (!spool) return spool.failure();
      return std::unique_ptr<OutputTarget>(new HeldStreamTarget(std::move(*spool)));
    }
    case OutputKind::kFile:
      break;
  }
  // Only a file uses `path`, `force` and `keep`.
  Outcome<OutputFile> file = OutputFile::Create(path, force);
  if (!file) return file.failure();
  if (keep) file->KeepAttributes(keep->permission_bits, keep->modified);
  return std::unique_ptr<OutputTarget>(new FileTarget(std::move(*file)));
}

}  // namespace kelvo
