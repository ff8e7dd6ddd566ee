/*
 * Finds the start values a password would have on processors whose tangents and logarithms differ
 * in the last bit, likeliest first. OtherLastBitsStarts sums the password once while recording
 * each term with its neighbour, then expands the two halves separately into likely sums and
 * logarithm results. It pairs the halves, sorts the pairs by probability and mixes each again with
 * its logarithms given. Starts already tried or found are left out. The recorders rely on the
 * order in which SumPassword and MixSums make their calls.
 */
#include "cipher/last_bits_search.h"

#include <algorithm>
#include <set>
#include <utility>

#include "cipher/likely_sums.h"
#include "cipher/x87/model_functions.h"
#include "cipher/x87/model_ops.h"

namespace kelvo {
namespace {

using x87::Extended;
using x87::ModelOps;
using x87::TranscendentalCall;
using Sums = PasswordSums<X87ModelArithmetic>;

// Sin and Cos of the correctly rounded run, each recorded as a term with its moved twin.
class TermRecorder {
 public:
  TermRecorder(x87::TranscendentalCalls& calls, std::vector<SumTerm>& cosines,
               std::vector<SumTerm>& sines)
      : steered_(calls, x87::LastBitsBase::kCorrectlyRounded),
        calls_(calls),
        cosines_(cosines),
        sines_(sines) {}

  Extended Sin(Extended x) const { return Term(x, false); }
  Extended Cos(Extended x) const { return Term(x, true); }

 private:
  Extended Term(Extended x, bool cosine) const {
    // The call's number is taken before SinCos runs, so that its record can be found in calls_
    // afterwards.
    const size_t index = steered_.next_call();
    const Extended nearest = x87::SinCos<ModelOps>(x, cosine, steered_);
    // Both values start equal, so a term that takes no tangent is the same whether moved or not.
    SumTerm term{nearest, nearest};
    if (steered_.next_call() > index) {  // Sin(0) and Cos(0) take no tangent
      const TranscendentalCall& call = calls_[index];
      x87::GivenTangent<Extended> other{call.rounded.other_neighbour, x87::kOne};
      // The whole function is run again with the neighbouring tangent, because a last bit moved
      // there passes through the later arithmetic and need not move the result by one bit.
      term.with_other = x87::SinCos<ModelOps>(x, cosine, other);
      term.unit_gives_other = call.native == call.rounded.other_neighbour;
      term.move_probability = MoveProbability(call.rounded.midpoint_distance);
    }
    (cosine ? cosines_ : sines_).push_back(term);
    // Returning the unmoved value keeps SumPassword's own total the correctly rounded one.
    return nearest;
  }

  // Mutable because the functions are passed by const reference while every call advances the
  // count.
  mutable x87::SteeredTranscendentals steered_;
  const x87::TranscendentalCalls& calls_;
  std::vector<SumTerm>& cosines_;
  std::vector<SumTerm>& sines_;
};

// The logarithms MixSums takes, each as met (none for an argument it refuses).
class LogarithmRecorder {
 public:
  explicit LogarithmRecorder(std::vector<std::optional<TranscendentalCall>>& met)
      : steered_(calls_, x87::LastBitsBase::kCorrectlyRounded), met_(met) {}

  Extended Ln(Extended x) const {
    const size_t index = steered_.next_call();
    const Extended nearest = x87::Ln<ModelOps>(x, steered_);
    // An entry is added even when no call was made, so position 0 stays the shuffle's logarithm
    // and position 1 the offset's.
    met_.push_back(steered_.next_call() > index ? std::optional(calls_[index]) : std::nullopt);
    return nearest;
  }

 private:
  // Must stay declared before steered_, which is constructed from it.
  mutable x87::TranscendentalCalls calls_;
  mutable x87::SteeredTranscendentals steered_;
  std::vector<std::optional<TranscendentalCall>>& met_;
};

// MixSums with the logarithms' results given, in the order it takes them.
class GivenLogarithms {
 public:
  GivenLogarithms(Extended shuffle, Extended offset) : results_{shuffle, offset} {}

  Extended Ln(Extended x) const { return x87::Ln<ModelOps>(x, *this); }
  // Both entry points share one counter, so it does not matter which of them Ln picks for an
  // argument. The first result taken goes to the shuffle and the second to the offset, as in
  // MixSums; % 2 keeps the index inside the array.
  Extended YLog2X(Extended, Extended) const { return results_[next_++ % 2]; }
  Extended YLog2XPlus1(Extended, Extended) const { return results_[next_++ % 2]; }

 private:
  Extended results_[2];
  mutable size_t next_ = 0;
};

// One half of the password settled: its sum and its logarithm's result.
struct HalfChoice {
  Extended sum;
  Extended logarithm;
  double probability;
};

// A sum's likelihood from either base.
struct SumFromBases {
  Extended sum;
  // Zero means that this base does not reach the sum.
  double from_rounded = 0;
  double from_unit = 0;
};

std::vector<SumFromBases> MergedSums(Extended start, std::span<const SumTerm> terms,
                                     bool from_unit) {
  std::vector<SumFromBases> merged;
  for (const LikelySum& s : LikelySums(start, terms, false))
    merged.push_back({s.sum, s.probability});
  if (!from_unit) return merged;
  for (const LikelySum& s : LikelySums(start, terms, true)) {
    const auto known = std::find_if(merged.begin(), merged.end(),
                                    [&](const SumFromBases& m) { return m.sum == s.sum; });
    // A sum reached from both bases keeps a likelihood for each, as the logarithm step weighs them
    // differently.
    if (known != merged.end()) {
      known->from_unit = s.probability;
    } else {
      merged.push_back({s.sum, 0, s.probability});
    }
  }
  return merged;
}

void AddChoice(std::vector<HalfChoice>& choices, Extended sum, Extended logarithm,
               double probability) {
  if (probability <= 0) return;
  for (HalfChoice& known : choices) {
    if (known.sum == sum && known.logarithm == logarithm) {
      // Two routes to the same choice count as the likelier one, not as their total.
      known.probability = std::max(known.probability, probability);
      return;
    }
  }
  choices.push_back({sum, logarithm, probability});
}

// Each sum with its logarithm as either base has it, or moved. `logarithm_of` gives the call
// the sum's logarithm makes, if any.
template <class LogarithmOf>
std::vector<HalfChoice> HalfChoices(std::span<const SumFromBases> sums, LogarithmOf logarithm_of) {
  std::vector<HalfChoice> choices;
  for (const SumFromBases& s : sums) {
    const std::optional<TranscendentalCall> call = logarithm_of(s.sum);
    if (!call) continue;  // a logarithm of zero: no key
    const x87::RoundedResult& rounded = call->rounded;
    const double p = MoveProbability(rounded.midpoint_distance);
    const auto from_unit = [&](Extended value) {
      return s.from_unit * (call->native == value ? 1 - p : p);
    };
    // With from_rounded 0.5, from_unit 0.6, a midpoint distance of 0.015 (p = 0.33) and a native
    // result equal to the other neighbour, nearest gets max(0.5 * 0.67, 0.6 * 0.33) = 0.335 and
    // the other neighbour max(0.5 * 0.33, 0.6 * 0.67) = 0.402.
    AddChoice(choices, s.sum, rounded.nearest,
              std::max(s.from_rounded * (1 - p), from_unit(rounded.nearest)));
    AddChoice(choices, s.sum, rounded.other_neighbour,
              std::max(s.from_rounded * p, from_unit(rounded.other_neighbour)));
    // A native result that is neither neighbour would otherwise be lost, so it gets a choice of
    // its own.
    if (!(call->native == rounded.nearest) && !(call->native == rounded.other_neighbour)) {
      AddChoice(choices, s.sum, call->native, s.from_unit);
    }
  }
  return choices;
}

std::vector<std::optional<TranscendentalCall>> LogarithmsOf(const Sums& sums) {
  std::vector<std::optional<TranscendentalCall>> met;
  // Run only for what the recorder notes; the mixed result is dropped. MixSums checks for faults
  // after both logarithms, so `met` has two entries even when one is refused.
  MixSums<X87ModelArithmetic>(sums, LogarithmRecorder(met));
  return met;
}

struct Pairing {
  size_t shuffle;
  size_t offset;
  double probability;
};

}  // namespace

std::pair<RawState, RawState> RawStarts(const ModelStarts& starts) {
  return {RawStateOf<X87ModelArithmetic>(starts.shuffle),
          RawStateOf<X87ModelArithmetic>(starts.offset)};
}

double MoveProbability(double midpoint_distance) {
  // Measured on an AMD EPYC against the correctly rounded partial tangent: 45 % differ below
  // 0.01 ulp, a third up to 0.02, a sixth up to 0.05, 3 % up to 0.1, none seen beyond 0.16. The
  // last two bands are guesses, so that any single result within 0.2 ulp, and one worse unit's
  // result anywhere, is reached too.
  constexpr struct {
    double below;
    double probability;
  } kMeasured[] = {{0.01, 0.45}, {0.02, 0.33}, {0.05, 0.17},
                   {0.1, 0.03},  {0.2, 0.005}, {0.5, 0.0002}};
  for (const auto& band : kMeasured) {
    // The first band that fits wins, so the bands must stay in ascending order. Bounds are
    // exclusive: 0.02 gives 0.17, not 0.33, and 0.5 or more gives 0, which AddChoice drops.
    if (midpoint_distance < band.below) return band.probability;
  }
  return 0;
}

std::optional<ModelStarts> MixWithLastBits(std::span<const uint8_t> password,
                                           x87::TranscendentalCalls& calls, x87::LastBitsBase base,
                                           const std::vector<bool>& moved) {
  // ModelFunctions receives only this object's address, so it must live until MixPassword returns.
  x87::SteeredTranscendentals transcendentals(calls, base, moved);
  return MixPassword<X87ModelArithmetic>(
      password, x87::ModelFunctions<x87::SteeredTranscendentals>{&transcendentals});
}

std::vector<ModelStarts> OtherLastBitsStarts(std::span<const uint8_t> password,
                                             x87::TranscendentalCalls& calls, bool from_unit,
                                             std::span<const ModelStarts> tried,
                                             size_t max_starts) {
  // SumPassword does not check the length itself; MixPassword, which does, is bypassed here.
  if (password.empty() || password.size() > kMaxPasswordLength) return {};
  std::vector<SumTerm> cosines, sines;
  // Also fills `cosines` with the shuffle's terms and `sines` with the offset's.
  const Sums rounded =
      SumPassword<X87ModelArithmetic>(password, TermRecorder(calls, cosines, sines));
  const std::vector<SumFromBases> shuffle_sums =
      MergedSums(X87ModelArithmetic::k2, cosines, from_unit);
  const std::vector<SumFromBases> offset_sums =
      MergedSums(X87ModelArithmetic::k3, sines, from_unit);
  // The shuffle's logarithm depends on its own sum only, the offset's on its own.
  const std::vector<HalfChoice> shuffles = HalfChoices(shuffle_sums, [&](Extended sum) {
    // The rounded offset only fills the other place, and [0] reads the shuffle's entry; below, the
    // roles are swapped and [1] is read.
    return LogarithmsOf({sum, rounded.offset})[0];
  });
  const std::vector<HalfChoice> offsets = HalfChoices(offset_sums, [&](Extended sum) {
    return LogarithmsOf({rounded.shuffle, sum})[1];
  });

  std::vector<Pairing> pairings;
  for (size_t i = 0; i < shuffles.size(); ++i) {
    for (size_t j = 0; j < offsets.size(); ++j) {
      // The halves are treated as independent: 0.4 and 0.5 give 0.2.
      pairings.push_back({i, j, shuffles[i].probability * offsets[j].probability});
    }
  }
  // A stable sort leaves equally likely pairs in the order they were built, so ties do not change
  // the order of the keys.
  std::stable_sort(pairings.begin(), pairings.end(), [](const Pairing& a, const Pairing& b) {
    return a.probability > b.probability;
  });

  std::set<std::pair<RawState, RawState>> seen;
  for (const ModelStarts& starts : tried) seen.insert(RawStarts(starts));
  std::vector<ModelStarts> found;
  for (const Pairing& pairing : pairings) {
    // Counts distinct new starts, not pairs tried; repeats and refused mixes use up none of the
    // limit.
    if (found.size() >= max_starts) break;
    const HalfChoice& shuffle = shuffles[pairing.shuffle];
    const HalfChoice& offset = offsets[pairing.offset];
    const std::optional<ModelStarts> starts = MixSums<X87ModelArithmetic>(
        {shuffle.sum, offset.sum}, GivenLogarithms(shuffle.logarithm, offset.logarithm));
    if (!starts) continue;
    // Different pairs can mix to the same starts. As the pairs are sorted, the one kept is the
    // likeliest.
    if (seen.insert(RawStarts(*starts)).second) found.push_back(*starts);
  }
  return found;
}

}  // namespace kelvo
