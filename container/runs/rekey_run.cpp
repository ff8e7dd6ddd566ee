/*
 * Replaces a container by one under a new key, using DecipherFile as the engine. RekeyQuestions
 * answers that run: it keeps the header when the container is opened and later builds the target
 * from it, so ContainerOpened has to come before CreateTarget. The target is itself the sink,
 * enciphering the plain text it is handed before anything reaches the file.
 */
#include "container/runs/rekey_run.h"

#include <vector>

#include "container/container_writer.h"
#include "container/runs/file_run.h"
#include "platform/os/output_file.h"

namespace kelvo {
namespace {

// The new container: its header written at once, each block of text enciphered as it comes,
// its checksum written at the commit.
class RekeyedContainer final : public OutputTarget, private ByteSink {
 public:
  // `key` must outlive the target.
  RekeyedContainer(OutputFile file, const CipherKey& key, const PlainHeader& header)
      : file_(std::move(file)), writer_(key, header.HiSec(), header.stored_name) {}

  // Has to run once before the first block, because the header stands at the front of the file.
  Status Begin() { return file_.Write(writer_.Header()); }
  ByteSink& sink() override { return *this; }
  Status Commit() override {
    // The trailer can only follow the last block; if writing it fails, the file is not committed.
    if (Status written = file_.Write(writer_.Trailer()); !written) return written;
    return file_.Commit();
  }

 private:
  Status Write(std::span<const uint8_t> plain) override {
    // The plain bytes are read-only, so the cipher text needs a buffer of its own. It only grows:
    // after blocks of 4096 and 100 bytes it still holds 4096, and the span cuts it to the 100 in
    // use.
    if (cipher_.size() < plain.size()) cipher_.resize(plain.size());
    const std::span<uint8_t> cipher(cipher_.data(), plain.size());
    writer_.Encipher(plain, cipher);
    return file_.Write(cipher);
  }

  OutputFile file_;
  ContainerWriter writer_;
  std::vector<uint8_t> cipher_;  // as large as the largest block yet, then reused
};

class RekeyQuestions final : public RunQuestions {
 public:
  RekeyQuestions(const InputFile& container, const CipherKey& new_key)
      : container_(container), new_key_(new_key) {}

  bool ContainerOpened(const PlainHeader& header) override {
    header_ = header;
    return !header.HiSec();
  }

  Outcome<std::unique_ptr<OutputTarget>> CreateTarget() override {
    Outcome<OutputFile> file = OutputFile::Create(container_.path(), true);
    if (!file) return file.failure();
    // Attributes that cannot be read do not end the run; the new file is then left without them.
    if (const std::optional<FileAttributes> kept = FileAttributesOf(container_.path())) {
      file->KeepAttributes(kept->permission_bits, kept->modified);
    }
    // Set before the file is moved into the target, which has no way to set it later.
    file->ReplaceOnly(container_.identity());
    auto target = std::make_unique<RekeyedContainer>(std::move(*file), new_key_, header_);
    if (Status begun = target->Begin(); !begun) return begun.failure();
    return std::unique_ptr<OutputTarget>(std::move(target));
  }

 private:
  const InputFile& container_;
  const CipherKey& new_key_;
  PlainHeader header_;
};

}  // namespace

RunOutcome RekeyFile(KeyChoice& choice, const InputFile& container, const CipherKey& new_key,
                     PayloadPass& pass) {
  RekeyQuestions questions(container, new_key);
  return DecipherFile(choice, &container, pass, questions);
}

}  // namespace kelvo
