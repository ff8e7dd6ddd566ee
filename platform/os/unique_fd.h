#pragma once
// A descriptor that closes itself on every way out of its scope. Move-only, so that exactly one
// owner closes it.

#include <unistd.h>

#include <utility>

namespace kelvo {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.release();
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Close(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

  // Gives the descriptor up without closing it.
  int release() { return std::exchange(fd_, -1); }

  // Closes it now, for a caller that needs close's own error (a file system may report a failed
  // write only there): 0, or -1 with errno. 0 when there is nothing to close.
  int Close() { return fd_ < 0 ? 0 : close(release()); }

 private:
  int fd_ = -1;  // -1: none
};

}  // namespace kelvo
