#pragma once
// Helpers for the platform tests: hex byte strings and a UTF-8 locale.

#include <locale.h>
#include <stdio.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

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

}  // namespace kelvo
