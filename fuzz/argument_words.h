#pragma once
// Argument words from a fuzz input: split at NUL bytes, as the kernel hands them to main.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// An empty input gives no words at all.
inline std::vector<std::string> SplitAtNul(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back().push_back(static_cast<char>(data[i]));
    }
  }
  return words;
}

}  // namespace kelvo
