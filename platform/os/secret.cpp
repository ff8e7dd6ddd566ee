/*
 * Keeps password bytes in one heap buffer that never grows, so that no reallocation leaves an old
 * copy behind. A move hands the buffer over and sets the source's sizes to zero. Assignment and
 * destruction go through Clear, which wipes the full capacity before the memory is freed.
 */
#include "platform/os/secret.h"

#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <utility>

namespace kelvo {

Secret::Secret(std::string&& bytes)
    : bytes_(std::make_unique<uint8_t[]>(bytes.size())), size_(bytes.size()), capacity_(size_) {
  std::copy(bytes.begin(), bytes.end(), bytes_.get());
  Scrub(bytes);
}

Secret Secret::WithRoom(size_t capacity) {
  Secret room;
  room.bytes_ = std::make_unique<uint8_t[]>(capacity);
  room.capacity_ = capacity;
  return room;
}

Secret::Secret(Secret&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    // Freeing alone would leave the old bytes in the heap, so they are wiped first; the self test
    // keeps a move onto itself from wiping the value.
    Clear();
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

Secret::~Secret() { Clear(); }

bool Secret::Append(uint8_t byte) {
  if (size_ == capacity_) return false;
  bytes_[size_++] = byte;
  return true;
}

void Secret::DropLast() {
  if (size_ > 0) explicit_bzero(&bytes_[--size_], 1);
}

void Secret::Clear() {
  if (bytes_) explicit_bzero(bytes_.get(), capacity_);
  bytes_.reset();
  size_ = 0;
  capacity_ = 0;
}

void Scrub(std::string& text) {
  text.resize(text.capacity());  // within capacity, so the buffer stays where it is
  explicit_bzero(text.data(), text.size());
  text.clear();
}

void DisableCoreDumps() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  // The zero limit does not stop a core that the kernel pipes to a handler program; clearing the
  // dumpable flag does.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

}  // namespace kelvo
