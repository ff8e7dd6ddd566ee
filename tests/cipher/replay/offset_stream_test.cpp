#include "cipher/replay/offset_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "cipher/key_schedule.h"
#include "cipher/six_byte/software_arithmetic.h"
#include "cipher/worker_threads.h"
#include "cipher/x87/x87_arithmetic.h"
#include "cipher/x87/x87_model_arithmetic.h"
#include "tests/cipher/cipher_test_support.h"

namespace kelvo {
namespace {

using testing::Bytes;

// The offsets as the engine computes them, one StepOffset at a time.
template <class Arithmetic>
std::vector<uint8_t> SteppedOffsets(EnvReal<Arithmetic> start, size_t count) {
  std::vector<uint8_t> offsets(count);
  EnvReal<Arithmetic> value = start;
  for (uint8_t& offset : offsets) {
    value = NextOffsetValue<Arithmetic>(value);
    offset = static_cast<uint8_t>(OffsetOf<Arithmetic>(value));
  }
  return offsets;
}

// Reads `count` offsets through a stream, in uneven pieces so views cross every boundary.
std::vector<uint8_t> StreamedOffsets(OffsetSource& stream, size_t count) {
  std::vector<uint8_t> offsets;
  size_t piece = 1;
  while (offsets.size() < count) {
    const auto view = stream.Take(std::min(piece, count - offsets.size()));
    offsets.insert(offsets.end(), view.begin(), view.end());
    piece = piece * 3 % 100'003 + 1;
  }
  return offsets;
}

// Returns the cycle the recording found (period 0 for none).
template <class Arithmetic>
OffsetCycle ExpectReplayMatchesStepping(
    EnvReal<Arithmetic> start, size_t memory_limit, size_t extra_after_cycle,
    std::span<const ListedCycle> known_cycles = KnownCyclesOf<Arithmetic>()) {
  auto recording = std::make_shared<OffsetRecording<Arithmetic>>(start, memory_limit, known_cycles);
  OffsetStream<Arithmetic> probe(recording);
  // Read until the cycle is known (or the limit is passed), then well beyond it.
  size_t count = 0;
  while (recording->Cycle().period == 0 && count < memory_limit + (size_t{1} << 20)) {
    count += probe.Take(size_t{1} << 16).size();
  }
  const OffsetCycle cycle = recording->Cycle();
  const size_t total = (cycle.period ? cycle.start + cycle.period : count) + extra_after_cycle;

  OffsetStream<Arithmetic> stream(recording);
  const std::vector<uint8_t> replayed = StreamedOffsets(stream, total);
  const std::vector<uint8_t> stepped = SteppedOffsets<Arithmetic>(start, total);
  EXPECT_EQ(replayed.size(), stepped.size());
  for (size_t i = 0; i < std::min(total, replayed.size()); ++i) {
    EXPECT_EQ(replayed[i], stepped[i])
        << "offset " << i << " of " << total << ", cycle " << cycle.start << "+" << cycle.period;
    if (replayed[i] != stepped[i]) break;
  }
  return cycle;
}

// The state after `steps` steps.
template <class Arithmetic>
EnvReal<Arithmetic> StateAfter(EnvReal<Arithmetic> value, uint64_t steps) {
  for (uint64_t i = 0; i < steps; ++i) value = NextOffsetValue<Arithmetic>(value);
  return value;
}

template <class Arithmetic>
EnvReal<Arithmetic> OffsetStartOf(const char* password) {
  CipherState<Arithmetic> state;
  EXPECT_TRUE(KeySchedule(state, Bytes(password)));
  return state.OffsetStart;
}

TEST(OffsetStream, SoftwareReplayEqualsSteppingAcrossTheCycle) {
  for (const char* password : {"Kelvo", "a", "secret", "M\x81ller"}) {
    SCOPED_TRACE(password);
    ExpectReplayMatchesStepping<SoftwareArithmetic>(
        OffsetStartOf<SoftwareArithmetic>(password),
        OffsetRecording<SoftwareArithmetic>::kDefaultMemoryLimit, 100'000);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// The unit itself: its cycles are tens of millions of steps, far too slow for the model in an
// emulator; the model's own cycle tests follow.
// Every x87 start value seen enters a cycle of 10 to 30 million steps after 8 to 43 million.
// Without a table of known cycles the repeat search alone finds it.
TEST(OffsetStream, X87ReplayEqualsSteppingAcrossAnUnknownCycle) {
  const OffsetCycle cycle = ExpectReplayMatchesStepping<X87Arithmetic>(
      0.5L, OffsetRecording<X87Arithmetic>::kDefaultMemoryLimit, 1'000'000, {});
  EXPECT_NE(cycle.period, 0u);
}

// "Kelvo" enters a listed cycle after 42,540,095 steps: the recording knows it by the first
// listed state it meets, and records the period from the table's states.
TEST(OffsetStream, X87ReplayEqualsSteppingAcrossAKnownCycle) {
  const X87Arithmetic::Real start = OffsetStartOf<X87Arithmetic>("Kelvo");
  const OffsetCycle cycle = ExpectReplayMatchesStepping<X87Arithmetic>(
      start, OffsetRecording<X87Arithmetic>::kDefaultMemoryLimit, 1'000'000);
  EXPECT_EQ(cycle.period, 29'763'868u);
  const RawState entered = RawStateOf<X87Arithmetic>(StateAfter<X87Arithmetic>(start, cycle.start));
  EXPECT_TRUE(FindKnownState(KnownX87Cycles(), entered).has_value())
      << "the cycle was not known by its table entry";
}

// The committed table is what stepping gives: from each cycle's first state, every rare state
// on the way is listed with its index, and the period ends at the first state again.
TEST(KnownCycles, EachListedCycleIsWhatSteppingGives) {
  using A = X87Arithmetic;
  ASSERT_FALSE(KnownX87Cycles().empty());
  for (const ListedCycle& cycle : KnownX87Cycles()) {
    SCOPED_TRACE(cycle.period);
    A::Real value = ValueOfRawState<A>(cycle.points.front().state);
    size_t next = 1;
    for (uint64_t index = 1; index <= cycle.period; ++index) {
      value = NextOffsetValue<A>(value);
      if (index == cycle.period || !IsRareState<A>(value)) continue;
      ASSERT_LT(next, cycle.points.size()) << "unlisted rare state at " << index;
      ASSERT_EQ(cycle.points[next].index, index);
      ASSERT_EQ(cycle.points[next].state, RawStateOf<A>(value));
      ++next;
    }
    EXPECT_EQ(next, cycle.points.size());
    EXPECT_EQ(RawStateOf<A>(value), cycle.points.front().state);
  }
}

// A table that does not fit the stepping costs time, never an offset: each case starts in the
// longest listed cycle, at its first state, with one thing of the table wrong.
struct WrongTable {
  const char* fault;
  std::function<void(ListedCycle&, std::vector<ListedState>&)> spoil;
  size_t memory_limit = OffsetRecording<X87Arithmetic>::kDefaultMemoryLimit;
};

TEST(OffsetStream, X87ReplayEqualsSteppingWhateverTheTable) {
  const ListedCycle* longest = &KnownX87Cycles().front();
  for (const ListedCycle& cycle : KnownX87Cycles()) {
    if (cycle.period > longest->period) longest = &cycle;
  }
  const std::vector<WrongTable> cases = {
      {"a state listed one step late", [](ListedCycle&, auto& points) { points[5].index += 1; }},
      {"a listed state changed",
       [](ListedCycle&, auto& points) { points[5].state.low ^= 1u << 12; }},
      {"the period one short", [](ListedCycle& cycle, auto&) { cycle.period -= 1; }},
      {"indices out of order", [](ListedCycle&, auto& points) { std::swap(points[3], points[4]); }},
      {"a period that does not fit the memory", [](ListedCycle&, auto&) {}, size_t{16} << 20},
  };
  for (const WrongTable& wrong : cases) {
    SCOPED_TRACE(wrong.fault);
    std::vector<ListedState> points(longest->points.begin(), longest->points.end());
    ListedCycle cycle = *longest;
    wrong.spoil(cycle, points);
    cycle.points = points;
    const OffsetCycle found = ExpectReplayMatchesStepping<X87Arithmetic>(
        ValueOfRawState<X87Arithmetic>(longest->points.front().state), wrong.memory_limit, 300'000,
        std::span(&cycle, 1));
    if (found.period != 0) {
      EXPECT_EQ(found.period, longest->period);
    }
  }
}

// Streams on several threads wait for the recording thread and see what stepping gives.
TEST(OffsetStream, ConcurrentStreamsMatchStepping) {
  const X87Arithmetic::Real start = OffsetStartOf<X87Arithmetic>("Kelvo");
  constexpr size_t kCount = size_t{3} << 20;
  const std::vector<uint8_t> stepped = SteppedOffsets<X87Arithmetic>(start, kCount);
  auto recording = std::make_shared<OffsetRecording<X87Arithmetic>>(start);
  std::vector<std::vector<uint8_t>> streamed(4);
  std::vector<std::thread> readers;
  for (std::vector<uint8_t>& offsets : streamed) {
    readers.emplace_back([&] {
      OffsetStream<X87Arithmetic> stream(recording);
      offsets = StreamedOffsets(stream, kCount);
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (const std::vector<uint8_t>& offsets : streamed) EXPECT_TRUE(offsets == stepped);
}

#endif

// The software model of the x87 steps exactly as the unit does, so it uses the same table; its
// pieces are checked the same way, on one worker thread (a process held to one CPU) and several.
TEST(OffsetStream, X87ModelReplayEqualsSteppingAcrossAKnownCycle) {
  const ListedCycle* shortest = &KnownX87Cycles().front();
  for (const ListedCycle& cycle : KnownX87Cycles()) {
    if (cycle.period < shortest->period) shortest = &cycle;
  }
  const unsigned machine_threads = WorkerThreads();
  for (unsigned threads : {1u, 4u}) {
    SetWorkerThreads(threads);
    const OffsetCycle cycle = ExpectReplayMatchesStepping<X87ModelArithmetic>(
        ValueOfRawState<X87ModelArithmetic>(shortest->points.front().state),
        OffsetRecording<X87ModelArithmetic>::kDefaultMemoryLimit, 100'000);
    EXPECT_EQ(cycle.period, shortest->period) << threads << " worker threads";
  }
  SetWorkerThreads(machine_threads);
}

// A key read for a few offsets, as a search over candidate keys reads each, steps little.
TEST(OffsetStream, FirstOffsetsAreCheap) {
  auto recording =
      std::make_shared<OffsetRecording<X87Arithmetic>>(OffsetStartOf<X87Arithmetic>("Kelvo"));
  OffsetStream<X87Arithmetic> stream(recording);
  StreamedOffsets(stream, 16);
  EXPECT_LE(recording->RecordedCount(), 64u);
}

// The model steps as the unit does, so the same start gives the same cycle; its repeat test
// compares its own bits.
TEST(OffsetStream, X87ModelReplayEqualsSteppingAcrossTheCycle) {
  const x87::Extended kOneHalf = x87::Extended::Pack(false, 0x3FFE, x87::kIntegerBit);
  ExpectReplayMatchesStepping<X87ModelArithmetic>(
      kOneHalf, OffsetRecording<X87ModelArithmetic>::kDefaultMemoryLimit, 1'000'000);
  ExpectReplayMatchesStepping<X87ModelArithmetic>(OffsetStartOf<X87ModelArithmetic>("Kelvo"),
                                                  OffsetRecording<X87ModelArithmetic>::kChunkSize,
                                                  300'000);
}

TEST(OffsetStream, PastTheMemoryLimitStepsAlone) {
  // One chunk cannot hold an x87 cycle: the stream goes on stepping, exactly.
  const size_t limit = OffsetRecording<X87Arithmetic>::kChunkSize;
  ExpectReplayMatchesStepping<X87Arithmetic>(OffsetStartOf<X87Arithmetic>("Kelvo"), limit, 300'000);
}

TEST(OffsetStream, FixedPointZeroIsFoundWithoutDistinguishedPoints) {
  auto recording = std::make_shared<OffsetRecording<SoftwareArithmetic>>(SixByteReal{});
  OffsetStream<SoftwareArithmetic> stream(recording);
  const std::vector<uint8_t> offsets = StreamedOffsets(stream, 10'000);
  EXPECT_EQ(offsets, std::vector<uint8_t>(10'000, 0));
  EXPECT_EQ(recording->Cycle().period, 1u);
  EXPECT_LE(recording->RecordedCount(), 2u);
}

TEST(OffsetStream, StreamsOfOneRecordingAgree) {
  auto recording = std::make_shared<OffsetRecording<SoftwareArithmetic>>(
      OffsetStartOf<SoftwareArithmetic>("Kelvo"));
  OffsetStream<SoftwareArithmetic> first(recording), second(recording);
  const std::vector<uint8_t> a = StreamedOffsets(first, 200'000);
  const std::vector<uint8_t> b = StreamedOffsets(second, 200'000);
  EXPECT_EQ(a, b);
}

#if defined(__x86_64__) || defined(__i386__)
// A long double of the unit: ten value bytes, the rest padding.
TEST(RawState, HoldsTheValueBytesOnly) {
  long double a, b;
  std::memset(&a, 0x00, sizeof a);
  std::memset(&b, 0xA5, sizeof b);
  const long double value = 0.0678118654752437599598L;
  std::memcpy(&a, &value, 10);
  std::memcpy(&b, &value, 10);
  EXPECT_EQ(RawStateOf<X87Arithmetic>(a), RawStateOf<X87Arithmetic>(b));
  EXPECT_NE(RawStateOf<X87Arithmetic>(a), RawStateOf<X87Arithmetic>(std::nextafter(a, 1.0L)));
  EXPECT_NE(RawStateOf<X87Arithmetic>(0.0L), RawStateOf<X87Arithmetic>(-0.0L));
}
#endif

TEST(RawState, HoldsTheModelsTenBytesOnly) {
  x87::Extended a, b;
  std::memset(static_cast<void*>(&a), 0x00, sizeof a);
  std::memset(static_cast<void*>(&b), 0xA5, sizeof b);  // the padding after the ten bytes differs
  a.significand = b.significand = 0x8AE0F283F9B30000;
  a.sign_exponent = b.sign_exponent = 0x3FFB;
  EXPECT_EQ(RawStateOf<X87ModelArithmetic>(a), RawStateOf<X87ModelArithmetic>(b));
  EXPECT_NE(RawStateOf<X87ModelArithmetic>(x87::kPositiveZero),
            RawStateOf<X87ModelArithmetic>(x87::Negate(x87::kPositiveZero)));
}

}  // namespace
}  // namespace kelvo
