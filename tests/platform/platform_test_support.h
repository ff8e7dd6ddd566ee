#pragma once
// Helpers for the platform tests: hex byte strings, a UTF-8 locale, a scratch directory.

#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_directory.h"

namespace kelvo {

// "4D 81" for the bytes 0x4D 0x81, so a failing case prints readably.
inline std::string Hex(std::string_view bytes) {
  std::string hex;
  for (unsigned char byte : bytes) {
    char digits[4];
    snprintf(digits, sizeof digits, hex.empty() ? "%02X" : " %02X", byte);
    hex += digits;
  }
  return hex;
}

// The bytes of "4D 81".
inline std::string Bytes(std::string_view hex) {
  std::istringstream in{std::string(hex)};
  std::string bytes;
  for (unsigned value; in >> std::hex >> value;) bytes += static_cast<char>(value);
  return bytes;
}

// LC_CTYPE set to UTF-8 for one test, as a user's terminal would have it.
class ScopedUtf8Locale {
 public:
  ScopedUtf8Locale() : previous_(setlocale(LC_CTYPE, nullptr)) {
    if (setlocale(LC_CTYPE, "C.UTF-8") == nullptr) throw std::runtime_error("no C.UTF-8 locale");
  }
  ~ScopedUtf8Locale() { setlocale(LC_CTYPE, previous_.c_str()); }
  ScopedUtf8Locale(const ScopedUtf8Locale&) = delete;
  ScopedUtf8Locale& operator=(const ScopedUtf8Locale&) = delete;

 private:
  std::string previous_;
};

// A fresh directory for one test, removed with everything in it.
class TemporaryDirectory : public testing::ScratchDirectory {
 public:
  TemporaryDirectory() : ScratchDirectory("kelvo-test") {}
  const std::string& path() const { return directory(); }
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kelvo
