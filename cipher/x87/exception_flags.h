#pragma once
// The model's arithmetic events: sticky thread-local flags, as softfloat_exceptionFlags, laid
// out as the exception bits of the x87 status word so that tests compare them directly.

#include <cstdint>

namespace kelvo::x87 {

inline constexpr uint8_t kFlagInvalid = 0x01;
inline constexpr uint8_t kFlagDenormal = 0x02;  // a denormal operand
inline constexpr uint8_t kFlagZeroDivide = 0x04;
inline constexpr uint8_t kFlagOverflow = 0x08;
inline constexpr uint8_t kFlagUnderflow = 0x10;
inline constexpr uint8_t kFlagPrecision = 0x20;  // inexact
inline constexpr uint8_t kAllFlags = 0x3F;

// The events the cipher counts as faults; underflow, inexact and denormal operands never are.
inline constexpr uint8_t kFaultFlags = kFlagInvalid | kFlagZeroDivide | kFlagOverflow;

inline thread_local uint8_t exception_flags = 0;

inline void RaiseFlags(uint8_t flags) { exception_flags |= flags; }

}  // namespace kelvo::x87
