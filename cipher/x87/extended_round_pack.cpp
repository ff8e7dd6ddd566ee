#include "cipher/x87/extended_round_pack.h"

namespace kelvo::x87::detail {

Extended RoundPackAtEdges(bool negative, int32_t exponent, uint128 significand) {
  if (exponent <= 0) {
    // The x87 detects tininess after rounding: a result that rounds to the smallest normal
    // at unbounded exponent does not underflow.
    const bool tiny = exponent < 0 || High(significand) != ~uint64_t{0} || !RoundsUp(significand);
    const uint128 shifted = ShiftRightJam(significand, 1 - exponent);
    uint64_t kept = High(shifted);
    if (Low(shifted) != 0) {
      RaiseFlags(tiny ? kFlagUnderflow | kFlagPrecision : kFlagPrecision);
      if (RoundsUp(shifted)) ++kept;
    }
    // A carry into the integer bit makes the smallest normal, exponent field 1.
    return Extended::Pack(negative, (kept & kIntegerBit) != 0 ? 1 : 0, kept);
  }
  const bool up = RoundsUp(significand);
  const bool carries = up && High(significand) == ~uint64_t{0};
  if (exponent + (carries ? 1 : 0) >= kMaxExponent) {
    RaiseFlags(kFlagOverflow | kFlagPrecision);
    return Extended::Pack(negative, kMaxExponent, kIntegerBit);
  }
  if (Low(significand) != 0) RaiseFlags(kFlagPrecision);
  if (carries) return Extended::Pack(negative, static_cast<uint16_t>(exponent + 1), kIntegerBit);
  return Extended::Pack(negative, static_cast<uint16_t>(exponent),
                        High(significand) + (up ? 1 : 0));
}

}  // namespace kelvo::x87::detail
