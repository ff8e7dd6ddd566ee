#pragma once
// Reading ahead and writing behind on threads of their own, so that a run's system calls (on
// tmpfs, page allocation and copying) overlap with the cipher's arithmetic instead of adding
// to it. The buffers go round: one thread reads into a free one, the caller transforms it
// where it lies, the other thread writes it and frees it again. A few blocks are in flight
// each way; the order of the bytes is unchanged.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "container/container_stream.h"

namespace kelvo {

inline constexpr size_t kOverlapDepth = 4;
// Below this a file is done before the threads pay, and a batch of small files keeps every
// core busy with runs already.
inline constexpr uint64_t kOverlapThreshold = uint64_t{32} << 20;

class OverlappedBlocks final : public BlockStream {
 public:
  // `in` and `out` must outlive this; from now on `in` is read only by one thread of its own
  // and `out` written only by another.
  OverlappedBlocks(ByteSource& in, ByteSink& out);
  OverlappedBlocks(const OverlappedBlocks&) = delete;
  OverlappedBlocks& operator=(const OverlappedBlocks&) = delete;
  ~OverlappedBlocks() override;  // drops what was not written

  Outcome<std::span<uint8_t>> Next() override;
  // A failure of an earlier block is reported by a later Pass or by Finish.
  Status Pass(std::span<const uint8_t> bytes) override;
  // Waits until everything passed is written; the first failure, if any.
  Status Finish();

 private:
  struct Filled {
    size_t buffer;
    size_t size = 0;  // 0 at the end
    std::optional<Failure> failure;
  };
  struct Queued {
    size_t buffer;
    std::span<const uint8_t> bytes;  // within the buffer
  };
  void Fill();
  void Drain();
  bool RoomToRead() const;  // with mutex_ held

  ByteSource& in_;
  ByteSink& out_;
  // Enough that the reader always finds one free while fewer than kOverlapDepth wait for the
  // caller: those, the caller's, the queued and the one being written.
  std::vector<StreamBuffer> buffers_ = std::vector<StreamBuffer>(2 * kOverlapDepth + 2);
  std::mutex mutex_;
  // Each condition has one thread waiting for it, told after the lock is let go, so that it
  // does not wake only to wait for the lock; the reading thread only once it may go on.
  std::condition_variable room_to_read_;   // a free buffer, fewer than kOverlapDepth filled
  std::condition_variable block_filled_;   // for the caller
  std::condition_variable block_queued_;   // for the writing thread
  std::condition_variable block_written_;  // for the caller
  std::vector<size_t> free_;               // guarded by mutex_, as is all up to lent_
  std::deque<Filled> filled_;              // an end or a failure is the last
  std::deque<Queued> queued_;              // passed, to be written in order
  bool writing_ = false;                   // the writing thread holds a block
  bool stopping_ = false;
  std::optional<Failure> write_failure_;
  std::optional<size_t> lent_;           // the caller's, as what follows
  bool ended_ = false;                   // the end or a failure was handed out
  std::optional<Failure> read_failure_;  // said again to a caller that reads on
  std::thread filler_;
  std::thread drainer_;
};

// body(blocks) over `in` and `out`: DirectBlocks, or, when `overlap`, OverlappedBlocks,
// waiting for the last write.
template <class T, class Body>
Outcome<T> WithBlocks(bool overlap, ByteSource& in, ByteSink& out, Body body) {
  if (!overlap) {
    DirectBlocks blocks(in, out);
    return body(blocks);
  }
  OverlappedBlocks blocks(in, out);
  Outcome<T> result = body(blocks);
  if (!result) return result;
  if (Status flushed = blocks.Finish(); !flushed) return flushed.failure();
  return result;
}

}  // namespace kelvo
