#include "cipher/x87/correctly_rounded.h"

#include <mpfr.h>

#include <functional>
#include <optional>

#include "cipher/x87/extended_round_pack.h"
#include "cipher/x87/mpfr_value.h"

namespace kelvo::x87 {

namespace {

using namespace detail;

static_assert(sizeof(unsigned long) == 8, "significands pass through MPFR as unsigned long");

constexpr mpfr_prec_t kFirstPrecision = 128;
constexpr mpfr_prec_t kLastPrecision = 1 << 16;

// Exact: a significand fits 64 bits.
void SetExact(mpfr_ptr out, Extended a) {
  mpfr_set_ui(out, a.significand, MPFR_RNDN);
  const int exponent = a.Exponent() == 0 ? 1 : a.Exponent();
  mpfr_mul_2si(out, out, exponent - kExponentBias - 63, MPFR_RNDN);
  if (a.Sign()) mpfr_neg(out, out, MPFR_RNDN);
}

// `v` rounded to an Extended as the round-and-pack step does, with its flags.
Extended RoundToExtended(mpfr_ptr v) {
  if (mpfr_zero_p(v)) return Extended::Pack(mpfr_signbit(v) != 0, 0, 0);
  const mpfr_exp_t exponent = mpfr_get_exp(v);  // |v| = m * 2^exponent, 1/2 <= m < 1
  MpfrValue rest(mpfr_get_prec(v));
  mpfr_abs(rest.get(), v, MPFR_RNDN);
  mpfr_mul_2si(rest.get(), rest.get(), 64 - exponent, MPFR_RNDN);  // in [2^63, 2^64)
  const uint64_t high = mpfr_get_ui(rest.get(), MPFR_RNDZ);
  mpfr_sub_ui(rest.get(), rest.get(), high, MPFR_RNDN);  // the fraction: exact
  mpfr_mul_2ui(rest.get(), rest.get(), 64, MPFR_RNDN);
  uint64_t low = mpfr_get_ui(rest.get(), MPFR_RNDZ);
  mpfr_sub_ui(rest.get(), rest.get(), low, MPFR_RNDN);
  if (!mpfr_zero_p(rest.get())) low |= 1;
  return RoundPack(mpfr_signbit(v) != 0, static_cast<int32_t>(exponent - 1 + kExponentBias),
                   uint128{high} << 64 | low);
}

Extended RoundQuietly(mpfr_ptr v) {
  const uint8_t saved = exception_flags;
  const Extended rounded = RoundToExtended(v);
  exception_flags = saved;
  return rounded;
}

// The neighbour of a finite value one step further from zero, or one step nearer.
Extended AwayFromZero(Extended a) {
  if (a.significand == ~uint64_t{0}) return Extended::Pack(a.Sign(), a.Exponent() + 1, kIntegerBit);
  const uint64_t next = a.significand + 1;
  // A denormal that reaches the integer bit is the smallest normal.
  return Extended::Pack(a.Sign(), a.Exponent() == 0 && (next & kIntegerBit) ? 1 : a.Exponent(),
                        next);
}

Extended TowardZero(Extended a) {
  if (a.significand == kIntegerBit && a.Exponent() > 1)
    return Extended::Pack(a.Sign(), a.Exponent() - 1, ~uint64_t{0});
  const uint64_t next = a.significand - 1;
  return Extended::Pack(a.Sign(), (next & kIntegerBit) ? a.Exponent() : 0, next);
}

// Bounds [low, high] on the exact value, at the precision low and high were made with.
using Enclosure = std::function<void(mpfr_ptr low, mpfr_ptr high)>;

// Ziv's strategy: raise the precision until both bounds round to the same value.
RoundedResult Round(const Enclosure& enclose) {
  for (mpfr_prec_t precision = kFirstPrecision;; precision *= 2) {
    MpfrValue low(precision), high(precision);
    enclose(low.get(), high.get());
    const Extended nearest = RoundQuietly(low.get());
    if (!(nearest == RoundQuietly(high.get())) && precision < kLastPrecision) continue;

    MpfrValue exact(precision + 1), midpoint(kFirstPrecision), step(kFirstPrecision);
    mpfr_add(exact.get(), low.get(), high.get(), MPFR_RNDN);  // exact at precision + 1
    mpfr_div_2ui(exact.get(), exact.get(), 1, MPFR_RNDN);
    SetExact(midpoint.get(), nearest);
    const int side = mpfr_cmpabs(exact.get(), midpoint.get());
    if (side == 0) return {nearest, AwayFromZero(nearest), 0.5};
    const Extended other = side > 0 ? AwayFromZero(nearest) : TowardZero(nearest);
    SetExact(step.get(), other);
    mpfr_sub(step.get(), step.get(), midpoint.get(), MPFR_RNDN);  // other - nearest: exact
    mpfr_div_2ui(step.get(), step.get(), 1, MPFR_RNDN);
    mpfr_add(midpoint.get(), midpoint.get(), step.get(), MPFR_RNDN);  // exact
    mpfr_sub(exact.get(), exact.get(), midpoint.get(), MPFR_RNDN);
    mpfr_div(exact.get(), exact.get(), step.get(), MPFR_RNDN);  // in half ulps
    mpfr_abs(exact.get(), exact.get(), MPFR_RNDN);
    return {nearest, other, mpfr_get_d(exact.get(), MPFR_RNDN) / 2};
  }
}

// y * [low, high] with y exact: the bounds swap for a negative y.
void ScaleBounds(mpfr_ptr low, mpfr_ptr high, Extended y) {
  MpfrValue factor(64);
  SetExact(factor.get(), y);
  if (y.Sign()) mpfr_swap(low, high);
  mpfr_mul(low, low, factor.get(), MPFR_RNDD);
  mpfr_mul(high, high, factor.get(), MPFR_RNDU);
}

bool IsFiniteOperand(Extended a) { return !IsUnsupported(a) && a.Exponent() != kMaxExponent; }

// The result for arguments outside a function's domain, or nothing when they lie inside.
std::optional<Extended> OutsideDomain(Extended y, Extended x, bool x_in_domain) {
  if (IsUnsupported(y) || IsUnsupported(x) || IsNaN(y) || IsNaN(x)) return PropagateNaN(y, x);
  if (!IsFiniteOperand(y) || !IsFiniteOperand(x) || !x_in_domain) return Invalid();
  return std::nullopt;
}

Extended Nearest(const RoundedResult& rounded) {
  if (rounded.midpoint_distance != 0.5) RaiseFlags(kFlagPrecision);
  return rounded.nearest;
}

bool IsPositive(Extended x) { return !x.Sign() && !IsZero(x); }
bool IsAboveMinusOne(Extended x) { return !x.Sign() || x.Exponent() < kExponentBias; }

}  // namespace

RoundedResult PartialTangentRounded(Extended r) {
  return Round([r](mpfr_ptr low, mpfr_ptr high) {
    MpfrValue argument(64);
    SetExact(argument.get(), r);
    mpfr_tan(low, argument.get(), MPFR_RNDD);
    mpfr_tan(high, argument.get(), MPFR_RNDU);
  });
}

RoundedResult YLog2XRounded(Extended y, Extended x) {
  return Round([y, x](mpfr_ptr low, mpfr_ptr high) {
    MpfrValue argument(64);
    SetExact(argument.get(), x);
    mpfr_log2(low, argument.get(), MPFR_RNDD);
    mpfr_log2(high, argument.get(), MPFR_RNDU);
    ScaleBounds(low, high, y);
  });
}

RoundedResult YLog2XPlus1Rounded(Extended y, Extended x) {
  return Round([y, x](mpfr_ptr low, mpfr_ptr high) {
    MpfrValue argument(64);
    SetExact(argument.get(), x);
    mpfr_log2p1(low, argument.get(), MPFR_RNDD);
    mpfr_log2p1(high, argument.get(), MPFR_RNDU);
    ScaleBounds(low, high, y);
  });
}

Extended PartialTangent(Extended r) {
  if (const auto outside = OutsideDomain(r, r, true)) return *outside;
  return Nearest(PartialTangentRounded(r));
}

Extended YLog2X(Extended y, Extended x) {
  if (const auto outside = OutsideDomain(y, x, IsPositive(x))) return *outside;
  return Nearest(YLog2XRounded(y, x));
}

Extended YLog2XPlus1(Extended y, Extended x) {
  if (const auto outside = OutsideDomain(y, x, IsAboveMinusOne(x))) return *outside;
  return Nearest(YLog2XPlus1Rounded(y, x));
}

}  // namespace kelvo::x87
