#include "container/runs/overlapped_io.h"

#include <algorithm>
#include <cstring>

namespace kelvo {

ReadAheadSource::ReadAheadSource(ByteSource& inner) : inner_(inner) {
  filler_ = std::thread([this] { Fill(); });
}

ReadAheadSource::~ReadAheadSource() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  filler_.join();
}

void ReadAheadSource::Fill() {
  for (;;) {
    Block block;
    block.bytes.resize(kOverlapBlockSize);
    Outcome<size_t> read = inner_.Read(block.bytes);
    if (read) {
      block.size = *read;
    } else {
      block.failure = read.failure();
    }
    const bool last = block.size == 0;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || filled_.size() < kOverlapDepth; });
    if (stopping_) return;
    filled_.push_back(std::move(block));
    changed_.notify_all();
    if (last) return;
  }
}

Outcome<size_t> ReadAheadSource::Read(std::span<uint8_t> buffer) {
  if (failed_) return *failed_;
  size_t copied = 0;
  while (copied < buffer.size() && !ended_) {
    if (taken_ == current_.size) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !filled_.empty(); });
      current_ = std::move(filled_.front());
      filled_.pop_front();
      taken_ = 0;
      changed_.notify_all();
      if (current_.failure) {
        failed_ = current_.failure;
        current_ = {};
        return *failed_;
      }
      if (current_.size == 0) {
        ended_ = true;
        break;
      }
    }
    const size_t n = std::min(buffer.size() - copied, current_.size - taken_);
    std::memcpy(buffer.data() + copied, current_.bytes.data() + taken_, n);
    copied += n;
    taken_ += n;
  }
  return copied;
}

WriteBehindSink::WriteBehindSink(ByteSink& inner) : inner_(inner) {
  pending_.reserve(kOverlapBlockSize);
  drainer_ = std::thread([this] { Drain(); });
}

WriteBehindSink::~WriteBehindSink() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    queued_.clear();
  }
  changed_.notify_all();
  drainer_.join();
}

void WriteBehindSink::Drain() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    if (queued_.empty()) return;
    std::vector<uint8_t> block = std::move(queued_.front());
    queued_.pop_front();
    idle_ = false;
    const bool failed = failure_.has_value();
    lock.unlock();
    Status written = failed ? Status() : inner_.Write(block);
    lock.lock();
    if (!written && !failure_) failure_ = written.failure();
    idle_ = true;
    changed_.notify_all();
  }
}

Status WriteBehindSink::Queue() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_.size() < kOverlapDepth; });
  if (failure_) return *failure_;
  queued_.push_back(std::move(pending_));
  pending_ = {};
  pending_.reserve(kOverlapBlockSize);
  changed_.notify_all();
  return {};
}

Status WriteBehindSink::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), kOverlapBlockSize - pending_.size());
    pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + n);
    bytes = bytes.subspan(n);
    if (pending_.size() == kOverlapBlockSize) {
      if (Status queued = Queue(); !queued) return queued;
    }
  }
  return {};
}

Status WriteBehindSink::Finish() {
  if (!pending_.empty()) {
    if (Status queued = Queue(); !queued) return queued;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_.empty() && idle_; });
  if (failure_) return *failure_;
  return {};
}

}  // namespace kelvo
