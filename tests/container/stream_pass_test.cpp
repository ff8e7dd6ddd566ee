// A run's bytes through the stream pass, on the caller's thread and overlapped: the same
// container wherever the blocks cut its payload or its trailer, and a failure said as the
// failing side's.

#include "container/runs/stream_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container/runs/overlapped_io.h"
#include "platform/os/memory_stream.h"
#include "tests/container/container_test_support.h"

namespace kelvo::testing {
namespace {

// Gives `good` bytes of `bytes`, then fails.
class FailingSource final : public ByteSource {
 public:
  // Only the first `good` bytes reach inner_, clamped because first() must not go past the end of
  // the span. A limit at or above the size, such as SIZE_MAX, leaves fails_ false, and the source
  // then ends normally.
  FailingSource(std::span<const uint8_t> bytes, size_t good)
      : inner_(bytes.first(std::min(good, bytes.size()))), fails_(good < bytes.size()) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    Outcome<size_t> read = inner_.Read(buffer);
    // The failure takes the place of the end of the data: all good bytes are delivered first, and
    // the read that would have returned 0 fails instead.
    if (read && *read == 0 && fails_) return Failure{"the disk went away"};
    return read;
  }

 private:
  MemorySource inner_;
  bool fails_;
};

// Takes `good` bytes, then fails.
class FailingSink final : public ByteSink {
 public:
  explicit FailingSink(size_t good) : left_(good) {}
  Status Write(std::span<const uint8_t> bytes) override {
    // A write that does not fit is refused whole, with nothing passed on. Testing before the
    // subtraction also keeps the unsigned left_ from wrapping.
    if (bytes.size() > left_) return Failure{"the disk is full"};
    left_ -= bytes.size();
    return inner_.Write(bytes);
  }
  std::vector<uint8_t>& bytes() { return inner_.bytes(); }

 private:
  MemorySink inner_;
  size_t left_;
};

// Runs one pass per call, with the parameter choosing between the caller's thread and overlapped
// work. The progress callback adds to counted_, which outlives a pass, so a test that checks it
// sets it to 0 before each one.
class StreamPassTest : public ::testing::TestWithParam<bool> {  // overlapped?
 protected:
  PassEnd Encipher(ByteSource& plain, ByteSink& out, bool hisec = false) {
    StreamPass pass(plain, GetParam(), [this](uint64_t n) { counted_ += n; });
    ContainerWriter writer(key_, hisec, MakeStoredName("DATA.BIN"));
    return pass.Encipher(writer, out);
  }
  // After the header and check bytes, as a deciphering run reads them.
  PassEnd Decipher(ByteSource& container, ByteSink& out, ContainerVerdict& verdict) {
    // The header and check bytes are read through this same pass, not straight from the container,
    // so that the pass goes on behind them and includes them in its read count.
    StreamPass pass(container, GetParam(), [this](uint64_t n) { counted_ += n; });
    std::vector<uint8_t> header(layout::kPlainHeaderLength);
    EXPECT_EQ(*pass.HeaderSource().Read(header), header.size());
    // The order is fixed: the parsed header makes the reader, the reader tells how many check
    // bytes follow, and they must be read and checked before the payload is deciphered.
    ContainerReader reader(key_, *ParsePlainHeader(header));
    std::vector<uint8_t> check_bytes(reader.CheckBytesLength());
    EXPECT_EQ(*pass.HeaderSource().Read(check_bytes), check_bytes.size());
    EXPECT_TRUE(reader.CheckPassword(check_bytes));
    const PassEnd end = pass.Decipher(reader, out);
    // The reader is local, so its verdict is copied out for the caller once the pass has ended.
    verdict = reader.verdict();
    return end;
  }

  // The same key serves the writer, the reader and the expected containers, which is why whole
  // containers can be compared byte for byte.
  const CipherKey key_ = *CipherKey::Schedule(ArithmeticEnvironment::kSoftware, Bytes("Kelvo"));
  uint64_t counted_ = 0;
};

TEST_P(StreamPassTest, WritesAndReadsTheContainerWhereverTheBlocksCutIt) {
  constexpr size_t kBlock = kStreamBlockSize;
  // The payload and trailer after the header end inside a block, with it, and with the
  // trailer split over two blocks.
  for (const size_t length : {size_t{0}, size_t{1}, kBlock - 5, kBlock - 4, kBlock - 2, kBlock,
                              2 * kBlock + 1, 3 * kBlock - 3}) {
    for (const bool hisec : {false, true}) {
      SCOPED_TRACE(std::to_string(length) + (hisec ? " HiSec" : " normal"));
      const std::vector<uint8_t> plain = AllByteValues(length);
      MemorySource plain_source(plain);
      MemorySink container;
      counted_ = 0;
      const PassEnd enciphered = Encipher(plain_source, container, hisec);
      EXPECT_EQ(enciphered.end, RunEnd::kDone);
      EXPECT_EQ(enciphered.read, length);
      EXPECT_EQ(counted_, length);
      // The expected container has the same key, mode and stored name as Encipher uses. A mismatch
      // stops the test, as the second half reads this container back.
      ASSERT_TRUE(container.bytes() == WriteWithKey(key_, hisec, "DATA.BIN", plain));

      MemorySource container_source(container.bytes());
      MemorySink deciphered;
      ContainerVerdict verdict;
      counted_ = 0;
      const PassEnd passed = Decipher(container_source, deciphered, verdict);
      EXPECT_EQ(passed.end, RunEnd::kDone);
      // `read` counts the whole container here, header and trailer included, while the progress
      // count below is only the payload's length. When enciphering, both equal the plain length.
      EXPECT_EQ(passed.read, container.bytes().size());
      EXPECT_FALSE(passed.truncated);
      EXPECT_TRUE(verdict.sum_ok);
      EXPECT_EQ(counted_, length);
      EXPECT_TRUE(deciphered.bytes() == plain);
    }
  }
}

TEST_P(StreamPassTest, AFailureIsTheFailingSidesWhereverItComes) {
  // Three blocks and 100 bytes are enough for every limit below to be reached in both directions:
  // even the largest, two blocks of good writes, is less than either output.
  const std::vector<uint8_t> plain = AllByteValues(3 * kStreamBlockSize + 100);
  const std::vector<uint8_t> file = WriteWithKey(key_, false, "DATA.BIN", plain);
  struct Case {
    const char* what;
    size_t good_reads, good_writes;
    RunEnd end;
    const char* message;
  };
  // One side of each case has the limit SIZE_MAX and cannot fail, so the reported end and message
  // can only come from the other side.
  const Case cases[] = {
      {"read fails at once", 0, SIZE_MAX, RunEnd::kReadFailed, "the disk went away"},
      {"read fails inside a block", kStreamBlockSize + 77, SIZE_MAX, RunEnd::kReadFailed,
       "the disk went away"},
      {"write fails at once", SIZE_MAX, 0, RunEnd::kWriteFailed, "the disk is full"},
      {"write fails later", SIZE_MAX, 2 * kStreamBlockSize, RunEnd::kWriteFailed,
       "the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      FailingSource source(plain, c.good_reads);
      FailingSink out(c.good_writes);
      const PassEnd end = Encipher(source, out);
      EXPECT_EQ(end.end, c.end);
      ASSERT_TRUE(end.failure.has_value());
      EXPECT_EQ(end.failure->message, c.message);
    }
    // The header is read before the pass; its reads never fail here.
    FailingSource source(file, std::max(c.good_reads, layout::HeaderLength(false)));
    FailingSink out(c.good_writes);
    ContainerVerdict verdict;
    // With good_reads 0 the source still gives HeaderLength(false) bytes, so the password check
    // succeeds and the failure comes in the pass itself.
    const PassEnd end = Decipher(source, out, verdict);
    EXPECT_EQ(end.end, c.end);
    ASSERT_TRUE(end.failure.has_value());
    EXPECT_EQ(end.failure->message, c.message);
  }
}

// Each test runs twice, and the generator puts Direct or Overlapped in its name in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Passes, StreamPassTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Overlapped" : "Direct"; });

}  // namespace
}  // namespace kelvo::testing
