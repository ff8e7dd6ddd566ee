/*
 * Answers a run's tangents and logarithms by call order: the n-th call reads or fills entry n of
 * the caller's list, so a later run over the same list works out an entry again only where its
 * kind or arguments differ. The three public methods all go through Result, which keeps the
 * rounded and the native value side by side and picks between them by base and move flags. One
 * object serves one run, since its call counter only goes up.
 */
#include "cipher/x87/steered_transcendentals.h"

#include "cipher/x87/native_transcendentals.h"

namespace kelvo::x87 {
namespace {

using Kind = TranscendentalCall::Kind;

RoundedResult Rounded(Kind kind, Extended y, Extended x) {
  switch (kind) {
    case Kind::kTangent:
      return PartialTangentRounded(x);
    case Kind::kYLog2X:
      return YLog2XRounded(y, x);
    case Kind::kYLog2XPlus1:
      return YLog2XPlus1Rounded(y, x);
  }
  return {};
}

// Without an x87 only `rounded` is used.
Extended Native([[maybe_unused]] Kind kind, [[maybe_unused]] Extended y,
                [[maybe_unused]] Extended x, const RoundedResult& rounded) {
#if defined(__x86_64__) || defined(__i386__)
  switch (kind) {
    case Kind::kTangent:
      return FromNative(NativeTranscendentals::PartialTangent(ToNative(x)).y);
    case Kind::kYLog2X:
      return FromNative(NativeTranscendentals::YLog2X(ToNative(y), ToNative(x)));
    case Kind::kYLog2XPlus1:
      return FromNative(NativeTranscendentals::YLog2XPlus1(ToNative(y), ToNative(x)));
  }
#endif
  return rounded.nearest;
}

}  // namespace

TangentPair<Extended> SteeredTranscendentals::PartialTangent(Extended r) {
  // kOne fills the unused y, so stored tangent calls differ in r alone.
  return {Result(Kind::kTangent, kOne, r), kOne};
}

Extended SteeredTranscendentals::YLog2X(Extended y, Extended x) {
  return Result(Kind::kYLog2X, y, x);
}

Extended SteeredTranscendentals::YLog2XPlus1(Extended y, Extended x) {
  return Result(Kind::kYLog2XPlus1, y, x);
}

Extended SteeredTranscendentals::Result(Kind kind, Extended y, Extended x) {
  const size_t index = next_++;
  const bool first_meeting = index == calls_.size();
  if (first_meeting) calls_.emplace_back();
  TranscendentalCall& call = calls_[index];
  // An entry that does not match is overwritten in place; those after it stay and are checked when
  // their own turn comes.
  if (first_meeting || call.kind != kind || !(call.y == y) || !(call.x == x)) {
    const RoundedResult rounded = Rounded(kind, y, x);
    call = {kind, y, x, rounded, Native(kind, y, x, rounded)};
  }
  const Extended base = base_ == LastBitsBase::kNative ? call.native : call.rounded.nearest;
  if (index >= moved_.size() || !moved_[index]) return base;
  // A native value that already differs from the nearest moves to the nearest, not to a third
  // value.
  return base == call.rounded.nearest ? call.rounded.other_neighbour : call.rounded.nearest;
}

}  // namespace kelvo::x87
