#pragma once
// A run's bytes as streams: the source read through to its end, the output written as it
// comes, both on threads of their own for a large file (overlapped_io.h).

#include <cstdint>
#include <functional>

#include "container/runs/payload_pass.h"

namespace kelvo {

class StreamPass final : public PayloadPass {
 public:
  // `on_payload(n)`: n more payload bytes went through the cipher (read when enciphering,
  // written when deciphering), on the calling thread. `source` must outlive the pass.
  StreamPass(ByteSource& source, bool overlap, std::function<void(uint64_t)> on_payload = nullptr);

  ByteSource& HeaderSource() override { return counted_; }
  PassEnd Encipher(ContainerWriter& writer, ByteSink& out) override;
  PassEnd Decipher(ContainerReader& reader, ByteSink& out) override;

 private:
  // Counts what is read and keeps the first read failure, so a failed pass says whose it was.
  class WatchedSource final : public ByteSource {
   public:
    explicit WatchedSource(ByteSource& inner) : inner_(inner) {}
    Outcome<size_t> Read(std::span<uint8_t> buffer) override;
    uint64_t read() const { return read_; }
    bool failed() const { return failed_; }

   private:
    ByteSource& inner_;
    uint64_t read_ = 0;
    bool failed_ = false;
  };

  template <class T>
  PassEnd Ended(const Outcome<T>& outcome) const;

  WatchedSource counted_;
  bool overlap_;
  std::function<void(uint64_t)> on_payload_;
};

}  // namespace kelvo
