#include <climits>
#include <compare>

#include "cipher/x87/extended_arithmetic.h"
#include "cipher/x87/extended_internals.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

// Orders magnitudes; a pseudo-denormal and the normal of the same value compare equal.
struct Magnitude {
  int32_t exponent;
  uint64_t significand;

  friend auto operator<=>(const Magnitude&, const Magnitude&) = default;
};

Magnitude MagnitudeOf(Extended a) {
  if (IsZero(a)) return {INT32_MIN, 0};
  const Unpacked u = Unpack(a);
  return {u.exponent, u.significand};
}

}  // namespace

Ordering Compare(Extended a, Extended b) {
  if (IsUnsupported(a) || IsUnsupported(b) || IsNaN(a) || IsNaN(b)) {
    RaiseFlags(kFlagInvalid);
    return Ordering::kUnordered;
  }
  if (IsDenormal(a) || IsDenormal(b)) RaiseFlags(kFlagDenormal);
  if (IsZero(a) && IsZero(b)) return Ordering::kEqual;
  if (a.Sign() != b.Sign()) return a.Sign() ? Ordering::kLess : Ordering::kGreater;
  const auto order = MagnitudeOf(a) <=> MagnitudeOf(b);
  if (order == 0) return Ordering::kEqual;
  return (order < 0) != a.Sign() ? Ordering::kLess : Ordering::kGreater;
}

Ordering CompareWithZero(Extended a) { return Compare(a, kPositiveZero); }

Examined Classify(Extended a) {
  X87Class kind = X87Class::kNormal;
  if (IsUnsupported(a)) {
    kind = X87Class::kUnsupported;
  } else if (a.Exponent() == kMaxExponent) {
    kind = IsInfinity(a) ? X87Class::kInfinity : X87Class::kNaN;
  } else if (a.Exponent() == 0) {
    kind = IsZero(a) ? X87Class::kZero : X87Class::kDenormal;
  }
  return {kind, a.Sign()};
}

}  // namespace kelvo::x87
