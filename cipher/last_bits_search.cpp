#include "cipher/last_bits_search.h"

#include <algorithm>
#include <queue>
#include <utility>

#include "cipher/offset_recording.h"
#include "cipher/x87/model_functions.h"

namespace kelvo {
namespace {

// Subsets of more plausible calls than this are never reached within the bounds.
constexpr size_t kMostCallsMoved = 24;

// How likely a processor family's result differs from another's, by how close the exact value
// lies to a rounding midpoint, in ulps. Measured on an AMD EPYC against the correctly rounded
// partial tangent: 45 % differ below 0.01, a third up to 0.02, a sixth up to 0.05, 3 % up to
// 0.1, none beyond 0.16; nothing past 0.2 is moved.
double MoveOdds(double midpoint_distance) {
  constexpr struct {
    double below;
    double probability;
  } kMeasured[] = {{0.01, 0.45}, {0.02, 0.33}, {0.05, 0.17}, {0.1, 0.03}, {0.2, 0.001}};
  for (const auto& band : kMeasured) {
    if (midpoint_distance < band.below) return band.probability / (1 - band.probability);
  }
  return 0;
}

struct PlausibleCall {
  size_t index;
  double odds;
};

std::vector<PlausibleCall> PlausibleCallsLikeliestFirst(const x87::TranscendentalCalls& calls) {
  std::vector<PlausibleCall> plausible;
  for (size_t i = 0; i < calls.size(); ++i) {
    const double odds = MoveOdds(calls[i].rounded.midpoint_distance);
    if (odds > 0) plausible.push_back({i, odds});
  }
  std::stable_sort(plausible.begin(), plausible.end(),
                   [](const PlausibleCall& a, const PlausibleCall& b) { return a.odds > b.odds; });
  if (plausible.size() > kMostCallsMoved) plausible.resize(kMostCallsMoved);
  return plausible;
}

// The sets of calls to move, likeliest first (the product of their odds). With the calls in
// falling odds, a set's successors are it with the next call added, and it with its last call
// replaced by the next: each set is reached once, never before a likelier one.
class LikeliestMoves {
 public:
  explicit LikeliestMoves(std::vector<PlausibleCall> calls) : calls_(std::move(calls)) {
    if (!calls_.empty()) queue_.push({calls_[0].odds, 1, 0});
  }

  // Empty once every set was given.
  std::vector<size_t> Next() {
    if (queue_.empty()) return {};
    const Moves moves = queue_.top();
    queue_.pop();
    const size_t next = moves.last + 1;
    if (next < calls_.size()) {
      const double odds = calls_[next].odds;
      queue_.push({moves.odds * odds, moves.members | 1u << next, next});
      queue_.push({moves.odds / calls_[moves.last].odds * odds,
                   (moves.members & ~(1u << moves.last)) | 1u << next, next});
    }
    std::vector<size_t> indices;
    for (size_t i = 0; i < calls_.size(); ++i) {
      if (moves.members >> i & 1) indices.push_back(calls_[i].index);
    }
    return indices;
  }

 private:
  struct Moves {
    double odds;
    uint32_t members;  // bit i: calls_[i]
    size_t last;
    bool operator<(const Moves& other) const { return odds < other.odds; }
  };

  std::vector<PlausibleCall> calls_;
  std::priority_queue<Moves> queue_;
};

// Starts in the order found, each once.
class DistinctStarts {
 public:
  DistinctStarts(const ModelStarts& excluded, size_t capacity) : capacity_(capacity) {
    seen_.push_back(Raw(excluded));
  }

  bool Full() const { return found_.size() >= capacity_; }
  void Add(const std::optional<ModelStarts>& starts) {
    if (!starts || Full()) return;
    const auto raw = Raw(*starts);
    if (std::find(seen_.begin(), seen_.end(), raw) != seen_.end()) return;
    seen_.push_back(raw);
    found_.push_back(*starts);
  }
  std::vector<ModelStarts> Take() { return std::move(found_); }

 private:
  static std::pair<RawState, RawState> Raw(const ModelStarts& starts) {
    return {RawStateOf<X87ModelArithmetic>(starts.shuffle),
            RawStateOf<X87ModelArithmetic>(starts.offset)};
  }

  size_t capacity_;
  std::vector<std::pair<RawState, RawState>> seen_;
  std::vector<ModelStarts> found_;
};

}  // namespace

std::optional<ModelStarts> MixWithLastBits(std::span<const uint8_t> password,
                                           x87::TranscendentalCalls& calls, x87::LastBitsBase base,
                                           const std::vector<bool>& moved) {
  x87::SteeredTranscendentals transcendentals(calls, base, moved);
  return MixPassword<X87ModelArithmetic>(
      password, x87::ModelFunctions<x87::SteeredTranscendentals>{&transcendentals});
}

std::vector<ModelStarts> OtherLastBitsStarts(std::span<const uint8_t> password,
                                             x87::LastBitsBase base, size_t max_starts) {
  using x87::LastBitsBase;
  x87::TranscendentalCalls calls;
  const std::optional<ModelStarts> own = MixWithLastBits(password, calls, base, {});
  if (!own) return {};
  DistinctStarts found(*own, max_starts);

  std::vector<LastBitsBase> bases = {base};
  if (base == LastBitsBase::kNative) {
    found.Add(MixWithLastBits(password, calls, LastBitsBase::kCorrectlyRounded, {}));
    bases.push_back(LastBitsBase::kCorrectlyRounded);
  }
  // Moving a result often changes nothing the schedule keeps; the runs are bounded as well.
  LikeliestMoves likeliest(PlausibleCallsLikeliestFirst(calls));
  for (size_t runs_left = 4 * max_starts; runs_left >= bases.size() && !found.Full();
       runs_left -= bases.size()) {
    const std::vector<size_t> indices = likeliest.Next();
    if (indices.empty()) break;
    std::vector<bool> moved(calls.size());
    for (const size_t index : indices) moved[index] = true;
    for (const LastBitsBase from : bases) found.Add(MixWithLastBits(password, calls, from, moved));
  }
  return found.Take();
}

}  // namespace kelvo
