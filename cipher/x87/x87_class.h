#pragma once
// The classes fxam tells apart, shared by the native unit and the model.

#include <cstdint>

namespace kelvo::x87 {

// Each value is fxam's condition code C3 C2 C0 read as a 3-bit number.
enum class X87Class : uint8_t {
  kUnsupported = 0b000,  // unnormals, pseudo-infinities, pseudo-NaNs
  kNaN = 0b001,
  kNormal = 0b010,
  kInfinity = 0b011,
  kZero = 0b100,
  kEmpty = 0b101,  // an empty register; only the native unit reports it
  kDenormal = 0b110,
};

struct Examined {
  X87Class kind;
  bool negative;  // C1

  bool IsFiniteNonZero() const { return kind == X87Class::kNormal || kind == X87Class::kDenormal; }
};

// From a status word stored right after fxam.
constexpr Examined ExaminedFromStatus(uint16_t status) {
  constexpr uint16_t kC0 = 0x0100, kC1 = 0x0200, kC2 = 0x0400, kC3 = 0x4000;
  const int code = ((status & kC3) ? 4 : 0) | ((status & kC2) ? 2 : 0) | ((status & kC0) ? 1 : 0);
  return {static_cast<X87Class>(code), (status & kC1) != 0};
}

}  // namespace kelvo::x87
