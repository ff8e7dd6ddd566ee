#include "container/runs/stream_pass.h"

#include "container/container_stream.h"
#include "container/runs/overlapped_io.h"

namespace kelvo {
namespace {

// Hands each read's length to the counter of payload bytes.
class CountedSource final : public ByteSource {
 public:
  CountedSource(ByteSource& inner, const std::function<void(uint64_t)>& count)
      : inner_(inner), count_(count) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    Outcome<size_t> read = inner_.Read(buffer);
    if (read && *read != 0 && count_) count_(*read);
    return read;
  }

 private:
  ByteSource& inner_;
  const std::function<void(uint64_t)>& count_;
};

class CountedSink final : public ByteSink {
 public:
  CountedSink(ByteSink& inner, const std::function<void(uint64_t)>& count)
      : inner_(inner), count_(count) {}
  Status Write(std::span<const uint8_t> bytes) override {
    Status written = inner_.Write(bytes);
    if (written && !bytes.empty() && count_) count_(bytes.size());
    return written;
  }

 private:
  ByteSink& inner_;
  const std::function<void(uint64_t)>& count_;
};

}  // namespace

Outcome<size_t> StreamPass::WatchedSource::Read(std::span<uint8_t> buffer) {
  Outcome<size_t> read = inner_.Read(buffer);
  if (read) {
    read_ += *read;
  } else {
    failed_ = true;
  }
  return read;
}

StreamPass::StreamPass(ByteSource& source, bool overlap, std::function<void(uint64_t)> on_payload)
    : counted_(source), overlap_(overlap), on_payload_(std::move(on_payload)) {}

template <class T>
PassEnd StreamPass::Ended(const Outcome<T>& outcome) const {
  PassEnd end;
  end.read = counted_.read();
  if (!outcome) {
    end.end = counted_.failed() ? RunEnd::kReadFailed : RunEnd::kWriteFailed;
    end.failure = outcome.failure();
  }
  return end;
}

PassEnd StreamPass::Encipher(ContainerWriter& writer, ByteSink& out) {
  const Outcome<uint64_t> written =
      WithOverlap<uint64_t>(overlap_, counted_, out, [&](ByteSource& in, ByteSink& sink) {
        CountedSource payload(in, on_payload_);
        return WriteContainer(writer, payload, sink);
      });
  return Ended(written);
}

PassEnd StreamPass::Decipher(ContainerReader& reader, ByteSink& out) {
  const Outcome<PayloadResult> payload =
      WithOverlap<PayloadResult>(overlap_, counted_, out, [&](ByteSource& in, ByteSink& sink) {
        CountedSink plain(sink, on_payload_);
        return DecipherPayload(reader, in, plain);
      });
  PassEnd end = Ended(payload);
  end.truncated = payload && payload->truncated;
  return end;
}

}  // namespace kelvo
