#pragma once
// Reading ahead and writing behind on threads of their own, so that a run's system calls (on
// tmpfs, page allocation and copying) overlap with the cipher's arithmetic instead of adding
// to it. Each wrapper keeps a few blocks in flight; the order of the bytes is unchanged.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/os/byte_stream.h"

namespace kelvo {

inline constexpr size_t kOverlapBlockSize = size_t{1} << 20;
inline constexpr size_t kOverlapDepth = 4;
// Below this a file is done before the threads pay, and a batch of small files keeps every
// core busy with runs already.
inline constexpr uint64_t kOverlapThreshold = uint64_t{32} << 20;

class ReadAheadSource final : public ByteSource {
 public:
  // `inner` must outlive this source and is read only by its thread from now on.
  explicit ReadAheadSource(ByteSource& inner);
  ReadAheadSource(const ReadAheadSource&) = delete;
  ReadAheadSource& operator=(const ReadAheadSource&) = delete;
  ~ReadAheadSource() override;

  Outcome<size_t> Read(std::span<uint8_t> buffer) override;

 private:
  struct Block {
    std::vector<uint8_t> bytes;
    size_t size = 0;
    std::optional<Failure> failure;
  };
  void Fill();

  ByteSource& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block> filled_;  // guarded by mutex_; a block of size 0 marks the end
  bool stopping_ = false;     // guarded by mutex_
  Block current_;             // the caller's, being handed out
  size_t taken_ = 0;          // of current_
  bool ended_ = false;
  std::optional<Failure> failed_;  // said again to a caller that reads on
  std::thread filler_;
};

class WriteBehindSink final : public ByteSink {
 public:
  // `inner` must outlive this sink and is written only by its thread from now on.
  explicit WriteBehindSink(ByteSink& inner);
  WriteBehindSink(const WriteBehindSink&) = delete;
  WriteBehindSink& operator=(const WriteBehindSink&) = delete;
  ~WriteBehindSink() override;  // drops what was not written

  // A failure of an earlier block is reported by a later Write or by Finish.
  Status Write(std::span<const uint8_t> bytes) override;
  // Waits until everything is written; the first failure, if any.
  Status Finish();

 private:
  void Drain();
  Status Queue();  // hands pending_ to the thread

  ByteSink& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<uint8_t>> queued_;  // guarded by mutex_
  bool closing_ = false;                     // guarded by mutex_
  bool idle_ = true;                         // guarded by mutex_: nothing being written
  std::optional<Failure> failure_;           // guarded by mutex_
  std::vector<uint8_t> pending_;             // the caller's, filling up
  std::thread drainer_;
};

// body(source, sink) on `in` and `out` themselves, or, when `overlap`, through a
// ReadAheadSource and a WriteBehindSink, waiting for the last write.
template <class T, class Body>
Outcome<T> WithOverlap(bool overlap, ByteSource& in, ByteSink& out, Body body) {
  if (!overlap) return body(in, out);
  ReadAheadSource ahead(in);
  WriteBehindSink behind(out);
  Outcome<T> result = body(ahead, behind);
  if (!result) return result;
  if (Status flushed = behind.Finish(); !flushed) return flushed.failure();
  return result;
}

}  // namespace kelvo
