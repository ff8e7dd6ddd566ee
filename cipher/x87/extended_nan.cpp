#include "cipher/x87/extended_internals.h"

namespace kelvo::x87::detail {

namespace {

constexpr Extended Quieted(Extended a) { return {a.significand | kQuietBit, a.sign_exponent}; }

// Of two NaNs of the same kind the larger significand; on a tie the positive one.
Extended LargerNaN(Extended a, Extended b) {
  const uint64_t magnitude_a = a.significand & ~kIntegerBit;
  const uint64_t magnitude_b = b.significand & ~kIntegerBit;
  if (magnitude_a != magnitude_b) return magnitude_a > magnitude_b ? a : b;
  return a.sign_exponent < b.sign_exponent ? a : b;
}

}  // namespace

Extended PropagateNaN(Extended a, Extended b) {
  if (IsUnsupported(a) || IsUnsupported(b)) return Invalid();
  const bool signaling_a = IsSignalingNaN(a), signaling_b = IsSignalingNaN(b);
  if (signaling_a || signaling_b) RaiseFlags(kFlagInvalid);
  if (!IsNaN(b)) return Quieted(a);
  if (!IsNaN(a)) return Quieted(b);
  // A quiet NaN wins over a signaling one.
  if (signaling_a != signaling_b) return Quieted(signaling_a ? b : a);
  return Quieted(LargerNaN(a, b));
}

}  // namespace kelvo::x87::detail
