#pragma once
// A descriptor a test keeps open on an input while kelvo disposes of it: once the name is gone,
// it still shows what the passes left, where truncation is refused (disposal_interposer.cpp).

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvo::testing {

// What the descriptor's file holds from its start; closes it.
inline std::string ReadAll(int fd) {
  std::string bytes;
  char block[65536];
  for (ssize_t got; (got = pread(fd, block, sizeof block, static_cast<off_t>(bytes.size()))) > 0;) {
    bytes.append(block, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

// "N bytes of 0xXX", or "N bytes" when they differ: short enough for a failure message.
inline std::string Summary(const std::string& bytes) {
  std::string summary = std::to_string(bytes.size()) + " bytes";
  if (!bytes.empty() && bytes.find_first_not_of(bytes[0]) == std::string::npos) {
    char fill[16];
    std::snprintf(fill, sizeof fill, " of 0x%02X", static_cast<uint8_t>(bytes[0]));
    summary += fill;
  }
  return summary;
}

}  // namespace kelvo::testing
