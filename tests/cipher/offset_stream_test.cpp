#include "cipher/offset_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "cipher/key_schedule.h"
#include "cipher/software_arithmetic.h"
#include "cipher/x87_arithmetic.h"
#include "cipher/x87_model_arithmetic.h"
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

template <class Arithmetic>
void ExpectReplayMatchesStepping(EnvReal<Arithmetic> start, size_t memory_limit,
                                 size_t extra_after_cycle) {
  auto recording = std::make_shared<OffsetRecording<Arithmetic>>(start, memory_limit);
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
  ASSERT_EQ(replayed.size(), stepped.size());
  for (size_t i = 0; i < total; ++i) {
    ASSERT_EQ(replayed[i], stepped[i])
        << "offset " << i << " of " << total << ", cycle " << cycle.start << "+" << cycle.period;
  }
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
// Every x87 start value seen enters a cycle of 10 to 30 million steps after 8 to 43 million.
// On the unit itself only: the model's steps are the same bits, and far slower in an emulator.
TEST(OffsetStream, X87ReplayEqualsSteppingAcrossTheCycle) {
  ExpectReplayMatchesStepping<X87Arithmetic>(
      0.5L, OffsetRecording<X87Arithmetic>::kDefaultMemoryLimit, 1'000'000);
}
#endif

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
// A long double of the x87 unit: ten value bytes, the rest padding.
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
