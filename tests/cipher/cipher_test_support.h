#pragma once
// Small helpers shared by the cipher tests.

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvo::testing {

inline std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace kelvo::testing
