#pragma once
// WipeModeButtons' values: 0, 1 and 2 are the three ways a file is removed, in the buttons'
// order. Nowhere else does a wipe mode travel as a number.

#include <cstdint>

#include "container/runs/dispose_source.h"

namespace kelvo {

constexpr uint16_t WipeModeButtonValue(WipeMode mode) {
  switch (mode) {
    case WipeMode::kZeroFill:
      return 1;
    case WipeMode::kSecurityWipe:
      return 2;
    default:
      return 0;
  }
}

constexpr WipeMode WipeModeOfButton(uint16_t value) {
  switch (value) {
    case 1:
      return WipeMode::kZeroFill;
    case 2:
      return WipeMode::kSecurityWipe;
    default:
      return WipeMode::kDeleteOnly;
  }
}

}  // namespace kelvo
