/*
 * Runs a whole container through the stream functions and reports how it ended. Source bytes pass
 * through WatchedSource, then the direct or overlapped blocks, then CountedBlocks, which tells the
 * progress callback. Ended afterwards combines the outcome with what WatchedSource saw.
 */
#include "container/runs/stream_pass.h"

#include "container/container_stream.h"
#include "container/runs/overlapped_io.h"

namespace kelvo {
namespace {

// Hands the payload's lengths to `count`: of the blocks taken when enciphering, of those passed
// on when deciphering.
class CountedBlocks final : public BlockStream {
 public:
  enum class Counted { kTaken, kPassed };
  CountedBlocks(BlockStream& inner, const std::function<void(uint64_t)>& count, Counted counted)
      : inner_(inner), count_(count), counted_(counted) {}
  Outcome<std::span<uint8_t>> Next() override {
    Outcome<std::span<uint8_t>> block = inner_.Next();
    // Counted only on success; a failed block adds nothing to the progress.
    if (block && counted_ == Counted::kTaken) Count(block->size());
    return block;
  }
  Status Pass(std::span<const uint8_t> bytes) override {
    Status passed = inner_.Pass(bytes);
    if (passed && counted_ == Counted::kPassed) Count(bytes.size());
    return passed;
  }

 private:
  void Count(size_t bytes) const {
    // An empty block, as at the end of the source, is not reported, and the callback may be unset.
    if (bytes != 0 && count_) count_(bytes);
  }

  BlockStream& inner_;
  // A reference to the pass's own callback, so this wrapper must not outlive the pass.
  const std::function<void(uint64_t)>& count_;
  const Counted counted_;
};

}  // namespace

Outcome<size_t> StreamPass::WatchedSource::Read(std::span<uint8_t> buffer) {
  Outcome<size_t> read = inner_.Read(buffer);
  if (read) {
    read_ += *read;
  } else {
    // Never reset, so a failure while the header is read also marks the pass.
    failed_ = true;
  }
  return read;
}

StreamPass::StreamPass(ByteSource& source, bool overlap, std::function<void(uint64_t)> on_payload)
    : counted_(source), overlap_(overlap), on_payload_(std::move(on_payload)) {}

// Called once WithBlocks has returned and its blocks are gone. The count includes header bytes, as
// HeaderSource hands out the same watched source.
template <class T>
PassEnd StreamPass::Ended(const Outcome<T>& outcome) const {
  PassEnd end;
  end.read = counted_.read();
  if (!outcome) {
    // The outcome does not say which side failed. Whatever the source did not cause is put down to
    // the output; if both failed, the read is named.
    end.end = counted_.failed() ? RunEnd::kReadFailed : RunEnd::kWriteFailed;
    end.failure = outcome.failure();
  }
  return end;
}

PassEnd StreamPass::Encipher(ContainerWriter& writer, ByteSink& out) {
  const Outcome<uint64_t> written =
      WithBlocks<uint64_t>(overlap_, counted_, out, [&](BlockStream& blocks) {
        CountedBlocks payload(blocks, on_payload_, CountedBlocks::Counted::kTaken);
        return WriteContainer(writer, payload);
      });
  return Ended(written);
}

PassEnd StreamPass::Decipher(ContainerReader& reader, ByteSink& out) {
  const Outcome<PayloadResult> payload =
      WithBlocks<PayloadResult>(overlap_, counted_, out, [&](BlockStream& blocks) {
        CountedBlocks payload(blocks, on_payload_, CountedBlocks::Counted::kPassed);
        return DecipherPayload(reader, payload);
      });
  PassEnd end = Ended(payload);
  // A failed outcome holds no result to look into, so truncated then stays false.
  end.truncated = payload && payload->truncated;
  return end;
}

}  // namespace kelvo
