/*
 * Reads and writes whole buffers over descriptors that it neither opens nor closes. Each turn of a
 * loop first waits in AwaitDescriptor, which may end the program on a signal, then moves what the
 * system call allows.
 */
#include "platform/os/descriptor_stream.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "platform/os/ending_signals.h"
#include "platform/os/system_failure.h"

namespace kelvo {
namespace {

std::string DescriptorName(int fd) {
  return fd == kStandardInput    ? "standard input"
         : fd == kStandardOutput ? "standard output"
                                 : "descriptor " + std::to_string(fd);
}

}  // namespace

FdSource::FdSource(int fd) : FdSource(fd, DescriptorName(fd)) {}
FdSink::FdSink(int fd) : FdSink(fd, DescriptorName(fd)) {}

Outcome<size_t> FdSource::Read(std::span<uint8_t> buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    AwaitDescriptor(fd_, POLLIN);
    const ssize_t got = read(fd_, buffer.data() + filled, buffer.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return SystemFailure("cannot read " + name_, errno);
    // End of input is no failure: the caller sees it as a count below the buffer's size, 0 once
    // nothing is left.
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  return filled;
}

Status FdSink::Write(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    AwaitDescriptor(fd_, POLLOUT);
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that takes nothing sets no errno, so it is reported as a full device.
      return SystemFailure("cannot write " + name_, written < 0 ? errno : ENOSPC);
    }
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return {};
}

}  // namespace kelvo
