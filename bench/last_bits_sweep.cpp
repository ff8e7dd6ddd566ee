// How many x87 key schedules of other processors the search for other last bits finds: a
// sweep over random passwords, far longer than a test may run. For each password the target
// starts are made by the model with its transcendentals steered, never by this unit (its
// hard cases would not be hard on another processor). A target counts as found when it is
// the written key or among the other keys, in the search as a reader with this unit runs it
// and as one without (ARM, or the model on a processor without x87). With this unit, each
// password's container of an emulated processor is also opened as the programs open it, with
// the right password and with a wrong one: a wrong one must never be taken (false accepts).
//
//   kelvo_last_bits_sweep [passwords [emulated-per-password [budget [odds-scale]]]]

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cipher/cipher_key.h"
#include "cipher/last_bits_search.h"
#include "cipher/raw_state.h"
#include "cipher/x87/correctly_rounded.h"
#include "cipher/x87/model_functions.h"
#include "cipher/x87/native_transcendentals.h"
#include "cipher/x87/x87_arithmetic.h"
#include "cipher/x87/x87_choice.h"
#include "container/container_opening.h"
#include "container/container_stream.h"
#include "platform/os/memory_stream.h"
#include "tests/container/container_test_support.h"

namespace kelvo {
namespace {

using x87::Extended;
using Raw = std::pair<RawState, RawState>;

// The odds an emulated processor differs at, by distance from the midpoint: as measured, or
// that many times as often for a sloppier processor.
double odds_scale = 1;
double MeasuredOdds(double distance) {
  const double odds = distance < 0.01   ? 0.45
                      : distance < 0.02 ? 0.33
                      : distance < 0.05 ? 0.17
                      : distance < 0.1  ? 0.03
                                        : 0;
  return std::min(0.5, odds * odds_scale);
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

// A processor of its own: each argument's result moved, or not, by a coin thrown once for
// that argument with the measured odds for its distance.
struct EmulatedProcessor {
  uint64_t seed;
  int moves = 0;

  Extended Decide(const x87::RoundedResult& r, Extended y, Extended x) {
    const uint64_t h = Mix(seed ^ Mix(x.significand ^ (uint64_t{x.sign_exponent} << 48) ^
                                      Mix(y.significand + y.sign_exponent)));
    const double coin = static_cast<double>(h >> 11) / 9007199254740992.0;
    if (coin < MeasuredOdds(r.midpoint_distance)) {
      ++moves;
      return r.other_neighbour;
    }
    return r.nearest;
  }
  x87::TangentPair<Extended> PartialTangent(Extended r) {
    return {Decide(x87::PartialTangentRounded(r), x87::kOne, r), x87::kOne};
  }
  Extended YLog2X(Extended y, Extended x) { return Decide(x87::YLog2XRounded(y, x), y, x); }
  Extended YLog2XPlus1(Extended y, Extended x) {
    return Decide(x87::YLog2XPlus1Rounded(y, x), y, x);
  }
};

#if defined(__x86_64__) || defined(__i386__)
// The unit's tangents with correctly rounded logarithms, or the other way round.
struct MixedUnit {
  bool rounded_tangent;
  x87::TangentPair<Extended> PartialTangent(Extended r) {
    if (rounded_tangent) return {x87::PartialTangent(r), x87::kOne};
    const auto t = x87::NativeTranscendentals::PartialTangent(x87::ToNative(r));
    return {x87::FromNative(t.y), x87::FromNative(t.x)};
  }
  Extended YLog2X(Extended y, Extended x) {
    if (!rounded_tangent) return x87::YLog2X(y, x);
    return x87::FromNative(x87::NativeTranscendentals::YLog2X(x87::ToNative(y), x87::ToNative(x)));
  }
  Extended YLog2XPlus1(Extended y, Extended x) {
    if (!rounded_tangent) return x87::YLog2XPlus1(y, x);
    return x87::FromNative(
        x87::NativeTranscendentals::YLog2XPlus1(x87::ToNative(y), x87::ToNative(x)));
  }
};
#endif

struct Tally {
  std::atomic<long> total{0}, found{0};
  std::mutex mutex;
  std::vector<std::string> misses;
};

enum Kind {
  kNative,
  kRoundedTangent,
  kRoundedLog,
  kEmulated,
  kEmulatedFew,
  kEmulatedSome,
  kEmulatedMany,
  kSingle,
  kPair,
  kOpened,
  kRefused,
  kKinds
};
const char* const kKindNames[kKinds] = {
    "native on this unit",       "rounded tangent, unit log", "unit tangent, rounded log",
    "emulated processors",       "  of them 1-3 moves",       "  of them 4-7 moves",
    "  of them 8 or more moves", "one move within 0.2 ulp",   "two moves within 0.05 ulp",
    "containers opened (1 KiB)", "wrong passwords refused"};

// What a reader finds for the password: the written key, the unit's, and the search's.
std::set<Raw> Reachable(std::span<const uint8_t> password, bool with_unit, size_t budget) {
  x87::TranscendentalCalls calls;
  std::vector<ModelStarts> tried;
  if (auto written = MixWithLastBits(password, calls, x87::LastBitsBase::kCorrectlyRounded, {}))
    tried.push_back(*written);
  if (with_unit) {
    if (auto unit = MixWithLastBits(password, calls, x87::LastBitsBase::kNative, {}))
      tried.push_back(*unit);
  }
  std::set<Raw> reachable;
  for (const auto& s : tried) reachable.insert(RawStarts(s));
  for (const auto& s : OtherLastBitsStarts(password, calls, with_unit, tried, budget))
    reachable.insert(RawStarts(s));
  return reachable;
}

std::string Hex(std::span<const uint8_t> password) {
  std::string text;
  char byte[4];
  for (const uint8_t b : password) {
    std::snprintf(byte, sizeof byte, "%02X", b);
    text += byte;
  }
  return text;
}

void Count(Tally& tally, bool found, std::span<const uint8_t> password, const std::string& what) {
  ++tally.total;
  if (found) {
    ++tally.found;
    return;
  }
  std::lock_guard lock(tally.mutex);
  if (tally.misses.size() < 20) tally.misses.push_back(Hex(password) + " " + what);
}

// The container of `starts` opened as the programs open it: by the right password and the
// whole checksum, and refused for a wrong one.
void OpenAsTheProgramsDo(std::span<const uint8_t> password, const ModelStarts& starts,
                         Tally (&tallies)[kKinds]) {
  CipherState<X87ModelArithmetic> state;
  if (!ScheduleFromStarts(state, starts)) return;
  const std::vector<uint8_t> plain = testing::AllByteValues(1024);
  const std::vector<uint8_t> container = testing::ContainerOfState(state, false, "A.TXT", plain);
  const ContainerRereader reread = [&container] {
    return std::make_unique<MemorySource>(container);
  };
  const PlainHeader header =
      *ParsePlainHeader(std::span(container.data(), layout::kPlainHeaderLength));
  const std::span<const uint8_t> check_bytes(container.data() + layout::kPlainHeaderLength,
                                             layout::kCheckBytesLength);
  std::vector<uint8_t> wrong(password.begin(), password.end());
  wrong.back() = static_cast<uint8_t>(wrong.back() == 255 ? 1 : wrong.back() + 1);
  for (const bool right : {true, false}) {
    const auto key = CipherKey::Schedule(ArithmeticEnvironment::kX87, right ? password : wrong);
    if (!key) continue;
    OpenedContainerKey opened = OpenWithPassword(*key, header, check_bytes, reread);
    bool whole = opened.reader.verdict().password_ok;
    if (whole) {
      MemorySource source(container);
      std::array<uint8_t, layout::kPlainHeaderLength + layout::kCheckBytesLength> skipped;
      (void)source.Read(skipped);
      MemorySink sink;
      (void)DecipherPayload(opened.reader, source, sink);
      whole = opened.reader.verdict().sum_ok && sink.bytes() == plain;
    }
    Count(tallies[right ? kOpened : kRefused], whole == right, password,
          right ? "container" : "wrong password taken");
  }
}

void SweepPassword(std::span<const uint8_t> password, uint64_t seed, int emulated, size_t budget,
                   bool with_unit, Tally (&tallies)[kKinds]) {
  const std::set<Raw> reachable = Reachable(password, with_unit, budget);
  const std::set<Raw> reachable_bases = Reachable(password, NativeX87Available(), 0);
  const auto found = [&](const std::optional<ModelStarts>& s) {
    return !s || reachable.count(RawStarts(*s)) > 0;  // a refused password has no key to find
  };
#if defined(__x86_64__) || defined(__i386__)
  if (NativeX87Available()) {
    const auto native = MixPassword<X87Arithmetic>(password);
    std::optional<ModelStarts> unit;
    if (native)
      unit = ModelStarts{x87::FromNative(native->shuffle), x87::FromNative(native->offset)};
    Count(tallies[kNative], found(unit), password, "native");
    for (const bool rounded_tangent : {true, false}) {
      MixedUnit mixed{rounded_tangent};
      const auto starts =
          MixPassword<X87ModelArithmetic>(password, x87::ModelFunctions<MixedUnit>{&mixed});
      Count(tallies[rounded_tangent ? kRoundedTangent : kRoundedLog], found(starts), password,
            rounded_tangent ? "rounded tangent" : "rounded log");
    }
  }
#endif
  for (int e = 0; e < emulated; ++e) {
    EmulatedProcessor processor{Mix(seed * 1000 + e)};
    const auto starts = MixPassword<X87ModelArithmetic>(
        password, x87::ModelFunctions<EmulatedProcessor>{&processor});
    // Only processors unlike both this unit and the correctly rounded results count.
    if (!starts || reachable_bases.count(RawStarts(*starts)) > 0) continue;
    if (with_unit) OpenAsTheProgramsDo(password, *starts, tallies);
    const std::string what =
        "emulated " + std::to_string(e) + " (" + std::to_string(processor.moves) + " moves)";
    Count(tallies[kEmulated], found(starts), password, what);
    Count(tallies[processor.moves <= 3   ? kEmulatedFew
                  : processor.moves <= 7 ? kEmulatedSome
                                         : kEmulatedMany],
          found(starts), password, what);
  }
  // Single and paired moves, at the calls of the correctly rounded run.
  x87::TranscendentalCalls calls;
  MixWithLastBits(password, calls, x87::LastBitsBase::kCorrectlyRounded, {});
  std::vector<size_t> near_02, near_005;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].rounded.midpoint_distance < 0.2) near_02.push_back(i);
    if (calls[i].rounded.midpoint_distance < 0.05) near_005.push_back(i);
  }
  for (const size_t i : near_02) {
    std::vector<bool> moved(calls.size());
    moved[i] = true;
    x87::TranscendentalCalls scratch = calls;
    Count(tallies[kSingle],
          found(MixWithLastBits(password, scratch, x87::LastBitsBase::kCorrectlyRounded, moved)),
          password, "single " + std::to_string(i));
  }
  for (size_t a = 0; a < near_005.size(); ++a) {
    for (size_t b = a + 1; b < near_005.size(); ++b) {
      std::vector<bool> moved(calls.size());
      moved[near_005[a]] = moved[near_005[b]] = true;
      x87::TranscendentalCalls scratch = calls;
      Count(tallies[kPair],
            found(MixWithLastBits(password, scratch, x87::LastBitsBase::kCorrectlyRounded, moved)),
            password, "pair " + std::to_string(near_005[a]) + "," + std::to_string(near_005[b]));
    }
  }
}

}  // namespace
}  // namespace kelvo

int main(int argc, char** argv) {
  using namespace kelvo;
  const int passwords = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int emulated = argc > 2 ? std::atoi(argv[2]) : 1;
  const size_t budget = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : kMostOtherLastBitsKeys;
  if (argc > 4) odds_scale = std::atof(argv[4]);
  for (const bool with_unit : {true, false}) {
    if (with_unit && !NativeX87Available()) continue;
    Tally tallies[kKinds];
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t) {
      workers.emplace_back([&] {
        for (int n; (n = next++) < passwords;) {
          std::mt19937_64 random(n);
          std::vector<uint8_t> password(1 + random() % 255);
          for (uint8_t& b : password) b = static_cast<uint8_t>(1 + random() % 255);
          SweepPassword(password, n, emulated, budget, with_unit, tallies);
        }
      });
    }
    for (auto& w : workers) w.join();
    std::printf("reader %s, budget %zu:\n", with_unit ? "with this unit" : "without a unit",
                budget);
    for (int k = 0; k < kKinds; ++k) {
      if (tallies[k].total == 0) continue;
      std::printf("  %-28s %ld / %ld  (%.2f %%)\n", kKindNames[k], tallies[k].found.load(),
                  tallies[k].total.load(), 100.0 * tallies[k].found / tallies[k].total);
      for (const auto& miss : tallies[k].misses) std::printf("    missed %s\n", miss.c_str());
    }
  }
}
