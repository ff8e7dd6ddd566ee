/*
 * Runs reading and writing on two threads of their own while the caller works on the block in
 * between. Buffers circulate by index: free_, filled_ by the filler, lent_ by Next, queued_ by
 * Pass, and back to free_ once the drainer has written them. One mutex guards the lists, but reads
 * and writes run outside it. The caller alternates Next and Pass, then calls Finish to learn of
 * the last write errors.
 */
#include "container/runs/overlapped_io.h"

#include <stdexcept>

namespace kelvo {

OverlappedBlocks::OverlappedBlocks(ByteSource& in, ByteSink& out) : in_(in), out_(out) {
  for (size_t buffer = 0; buffer < buffers_.size(); ++buffer) free_.push_back(buffer);
  filler_ = std::thread([this] { Fill(); });
  drainer_ = std::thread([this] { Drain(); });
}

OverlappedBlocks::~OverlappedBlocks() {
  {
    // Set under the mutex, so a thread between its check and its wait cannot miss the wake-up.
    // Blocks still queued are dropped, so Finish must come first.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_to_read_.notify_one();
  block_queued_.notify_one();
  filler_.join();
  drainer_.join();
}

// Call with the mutex held. The depth limit keeps the filler from taking every free buffer when
// the caller is slow.
bool OverlappedBlocks::RoomToRead() const {
  return !free_.empty() && filled_.size() < kOverlapDepth;
}

void OverlappedBlocks::Fill() {
  for (;;) {
    size_t buffer;
    {
      std::unique_lock lock(mutex_);
      room_to_read_.wait(lock, [this] { return stopping_ || RoomToRead(); });
      if (stopping_) return;
      buffer = free_.back();
      free_.pop_back();
    }
    const Outcome<size_t> read = in_.Read(buffers_[buffer].Block());
    const bool last = !read || *read == 0;
    {
      std::lock_guard lock(mutex_);
      filled_.push_back(read ? Filled{buffer, *read, std::nullopt}
                             : Filled{buffer, 0, read.failure()});
    }
    block_filled_.notify_one();
    // The end or a failure is queued as a block of size 0, behind the good blocks, so Next
    // delivers those first.
    if (last) return;
  }
}

void OverlappedBlocks::Drain() {
  std::unique_lock lock(mutex_);
  for (;;) {
    block_queued_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
    if (stopping_) return;
    const Queued block = queued_.front();
    queued_.pop_front();
    // Set under the same lock as the pop, or Finish could see an empty queue while this block is
    // still being written.
    writing_ = true;
    const bool failed = write_failure_.has_value();
    lock.unlock();
    // After a failure later blocks are skipped, yet their buffers still return to free_, so
    // neither the filler nor Pass stalls.
    Status written = failed ? Status() : out_.Write(block.bytes);
    lock.lock();
    if (!written && !write_failure_) write_failure_ = written.failure();
    writing_ = false;
    free_.push_back(block.buffer);
    const bool room = RoomToRead();
    lock.unlock();
    if (room) room_to_read_.notify_one();
    block_written_.notify_one();
    lock.lock();
  }
}

Outcome<std::span<uint8_t>> OverlappedBlocks::Next() {
  // read_failure_, ended_ and lent_ are used without the mutex: Next and Pass belong to one
  // thread.
  if (read_failure_) return *read_failure_;
  if (ended_ || lent_) throw std::logic_error("a block asked for out of turn");
  std::unique_lock lock(mutex_);
  block_filled_.wait(lock, [this] { return !filled_.empty(); });
  Filled block = std::move(filled_.front());
  filled_.pop_front();
  if (block.failure) free_.push_back(block.buffer);
  const bool room = RoomToRead();
  lock.unlock();
  if (room) room_to_read_.notify_one();
  ended_ = block.size == 0;
  if (block.failure) {
    read_failure_ = std::move(block.failure);
    return *read_failure_;
  }
  lent_ = block.buffer;
  return buffers_[block.buffer].Block().first(block.size);
}

Status OverlappedBlocks::Pass(std::span<const uint8_t> bytes) {
  if (!lent_) throw std::logic_error("a block passed that was not lent");
  const size_t buffer = *lent_;
  lent_.reset();
  std::unique_lock lock(mutex_);
  // A failure reported here comes from an earlier block; this one's shows in a later Pass or in
  // Finish. `bytes` is queued uncopied and must stay valid until written.
  block_written_.wait(lock, [this] { return queued_.size() < kOverlapDepth; });
  std::optional<Failure> failure = write_failure_;
  const bool queue = !bytes.empty() && !failure;
  if (queue) {
    queued_.push_back({buffer, bytes});
  } else {
    free_.push_back(buffer);
  }
  const bool room = RoomToRead();
  lock.unlock();
  if (queue) block_queued_.notify_one();
  if (room) room_to_read_.notify_one();
  if (failure) return *failure;
  return {};
}

Status OverlappedBlocks::Finish() {
  std::unique_lock lock(mutex_);
  block_written_.wait(lock, [this] { return queued_.empty() && !writing_; });
  if (write_failure_) return *write_failure_;
  return {};
}

}  // namespace kelvo
