/*
 * Checks that BlockReader and BlockWriter carry every byte in blocks of at most 65535, and that
 * TransformPayload divides its work where the progress wants a report. Sources and sinks that
 * record the size of each call sit beneath them, so the tests see the blocks as well as the bytes.
 * Reader and writer work in buffers lent to them by the test, and a scripted screen collects the
 * notices of failed writes.
 */
#include <algorithm>

#include "container/block_reader.h"
#include "container/block_writer.h"
#include "container/runs/payload_blocks.h"
#include "fullscreen/runs/run_steps.h"
#include "platform/os/input_file.h"
#include "platform/os/memory_stream.h"
#include "tests/container/run_test_support.h"

namespace kelvo::testing {
namespace {

// Counts the reads a file gets, so a test sees the blocks.
class CountingSource : public ByteSource {
 public:
  explicit CountingSource(ByteSource& inner) : inner_(inner) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    // Records what was asked for, not what came back, so the test sees that the reader asks for no
    // more than the file has left.
    sizes.push_back(buffer.size());
    return inner_.Read(buffer);
  }
  std::vector<size_t> sizes;

 private:
  ByteSource& inner_;
};

// Takes each block and keeps its size and its bytes; with fail set it refuses the block and
// records nothing.
class BlockSink : public ByteSink {
 public:
  Status Write(std::span<const uint8_t> bytes) override {
    if (fail) return Failure{"disk full"};
    blocks.push_back(bytes.size());
    data.insert(data.end(), bytes.begin(), bytes.end());
    return {};
  }
  bool fail = false;
  std::vector<size_t> blocks;
  std::vector<uint8_t> data;
};

class BlockAccessTest : public ScratchTest {
 protected:
  BlockBuffer read_buffer_{new uint8_t[kBlockBufferSize]};
  BlockBuffer write_buffer_{new uint8_t[kBlockBufferSize]};
  ScriptedRunScreen screen_;
};

TEST_F(BlockAccessTest, ReaderDeliversEveryByteBlockByBlock) {
  const struct {
    size_t length;
    std::vector<size_t> reads;
  } cases[] = {
      {0, {}},
      {1, {1}},
      {65535, {65535}},
      {65536, {65535, 1}},
      {2 * 65535, {65535, 65535}},
      {2 * 65535 + 7, {65535, 65535, 7}},
  };
  // A length that is a multiple of 65535 must not end in an empty read: 131070 bytes take two
  // reads, while 65536 take a second one for a single byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::vector<uint8_t> bytes = Pattern(c.length, static_cast<uint32_t>(c.length));
    Write("in", bytes);
    Outcome<InputFile> file = InputFile::Open(Path("in"));
    ASSERT_TRUE(file);
    CountingSource counting(*file);
    BlockReader reader(counting, file->Size(), SpanOf(read_buffer_));
    std::vector<uint8_t> got;
    for (size_t i = 0; i < c.length; ++i) got.push_back(reader.ReadByte());
    EXPECT_TRUE(got == bytes);
    EXPECT_EQ(counting.sizes, c.reads);
    // Beyond the end it gives zeros and reads nothing more.
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_EQ(counting.sizes, c.reads);
    // Reading past the known end is no failure; a source that ends before it is, as the next test
    // shows.
    EXPECT_FALSE(reader.failure());
  }
}

TEST_F(BlockAccessTest, ReaderNotesASourceThatShrank) {
  Write("in", Pattern(70000));
  Outcome<InputFile> file = InputFile::Open(Path("in"));
  ASSERT_TRUE(file);
  BlockReader reader(*file, file->Size(), SpanOf(read_buffer_));
  // The reader was already told 70000 bytes, so its first block of 65535 finds only 100.
  ASSERT_EQ(truncate(Path("in").c_str(), 100), 0);
  for (int i = 0; i < 65535; ++i) reader.ReadByte();
  ASSERT_TRUE(reader.failure());
  // By the first length 4465 bytes would still be to come, but after a failure the reader gives
  // zeros.
  EXPECT_EQ(reader.ReadByte(), 0);
}

TEST_F(BlockAccessTest, WriterWritesFullBuffersAndTheRestAtTheEnd) {
  const struct {
    size_t length;
    bool aborted;
    std::vector<size_t> blocks;
  } cases[] = {
      {0, false, {}},
      {65534, false, {65534}},
      {65535, false, {65535}},
      {65536, false, {65535, 1}},
      {2 * 65535, false, {65535, 65535}},
      {65536, true, {65535}},  // aborted: the partial buffer stays unwritten
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << (c.aborted ? " aborted" : ""));
    BlockSink sink;
    BlockWriter writer(sink, SpanOf(write_buffer_), WriteErrorNotice(screen_));
    const std::vector<uint8_t> bytes = Pattern(c.length);
    for (uint8_t b : bytes) writer.WriteByte(b);
    // An abort drops only what is still in the buffer: of 65536 bytes the sink keeps the full
    // block of 65535 and never gets the last byte.
    writer.FinishWrite(c.aborted);
    EXPECT_EQ(sink.blocks, c.blocks);
    if (!c.aborted) {
      EXPECT_TRUE(sink.data == bytes);
    }
  }
  // The screen is shared by all the cases, so this one check covers them; an abort must not show a
  // write error either.
  EXPECT_TRUE(screen_.shown.empty());
}

TEST_F(BlockAccessTest, AFailedBlockIsReportedOnceAndFailsTheWriter) {
  BlockSink sink;
  sink.fail = true;
  BlockWriter writer(sink, SpanOf(write_buffer_), WriteErrorNotice(screen_));
  // Enough for three full blocks, with a sink that refuses each one it is given; still only one
  // notice may appear.
  for (size_t i = 0; i < 3 * 65535; ++i) writer.WriteByte(0x41);
  writer.FinishWrite(false);
  EXPECT_TRUE(writer.failed());
  EXPECT_EQ(screen_.shown, std::vector<std::string>{"     Fehler beim Schreiben !!"});
  EXPECT_EQ(screen_.messages[0].flags, 0x0801);
}

// Hears of the counts a progress bar would, and asks to stop at one of them.
class ReportingProgress : public WorkProgress {
 public:
  void ShowProgress(ProgressDialogKind, int64_t) override {}
  void ProgressTo(int64_t done) override { reports.push_back(done); }
  // Gives the next multiple of 1000 above done, never done itself: 999 gives 1000, and 1000 gives
  // 2000.
  int64_t NextReport(int64_t done) override { return (done / 1000 + 1) * 1000; }
  // Compares with the last report exactly, so stop_at must be a count that gets reported, here a
  // multiple of 1000; -1 never matches.
  bool StopRequested() override { return !reports.empty() && reports.back() == stop_at; }
  void HideProgress() override {}
  int64_t stop_at = -1;
  std::vector<int64_t> reports;
};

TEST(PayloadBlocks, BlocksEndWhereTheProgressWantsToHearAndAStopComesThere) {
  const std::vector<uint8_t> plain = Pattern(150000);
  // The stop at 7000 falls within the first buffer, the one at 66000 just after the second has
  // begun at 65535.
  for (const int64_t stop_at : {int64_t{-1}, int64_t{7000}, int64_t{66000}}) {
    SCOPED_TRACE(stop_at);
    MemorySource source(plain);
    BlockBuffer read_buffer(new uint8_t[kBlockBufferSize]);
    BlockBuffer write_buffer(new uint8_t[kBlockBufferSize]);
    BlockReader in(source, plain.size(), SpanOf(read_buffer));
    BlockSink sink;
    BlockWriter out(sink, SpanOf(write_buffer), [] {});
    ReportingProgress progress;
    progress.stop_at = stop_at;
    int64_t seen = 0;
    std::vector<int64_t> block_ends;
    const PayloadEnd end = TransformPayload(
        in, out, static_cast<int64_t>(plain.size()), progress,
        [&](std::span<const uint8_t> from, std::span<uint8_t> to) {
          // The XOR changes every byte, so one that was copied without being transformed is
          // noticed below.
          std::transform(from.begin(), from.end(), to.begin(), [](uint8_t b) { return b ^ 0x5A; });
          seen += static_cast<int64_t>(from.size());
          block_ends.push_back(seen);
        });
    // Not aborted even after a stop, so that the partial buffer reaches the sink and can be
    // compared.
    out.FinishWrite(false);

    const int64_t last = stop_at < 0 ? static_cast<int64_t>(plain.size()) : stop_at;
    EXPECT_EQ(end, stop_at < 0 ? PayloadEnd::kDone : PayloadEnd::kStopped);
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_EQ(progress.reports.back(), last);
    // Rounded up, with no report at 0: 150000 bytes give 150 reports, a stop at 7000 gives 7.
    EXPECT_EQ(progress.reports.size(), static_cast<size_t>((last + 999) / 1000));
    EXPECT_EQ(seen, last) << "nothing past the stop";
    // No block crosses a report or a buffer's end.
    int64_t start = 0;
    for (const int64_t block_end : block_ends) {
      EXPECT_LE(block_end - start, 1000);
      // The last byte of a block is block_end - 1, so a block may end exactly on a limit. From
      // 65000 one may run to 65535, where the buffer ends, and the next from there to 66000.
      EXPECT_EQ((start / 1000), (block_end - 1) / 1000) << start;
      EXPECT_EQ(start / 65535, (block_end - 1) / 65535) << start;
      start = block_end;
    }
    ASSERT_EQ(sink.data.size(), static_cast<size_t>(last));
    for (size_t i = 0; i < sink.data.size(); ++i) {
      ASSERT_EQ(sink.data[i], plain[i] ^ 0x5A) << i;
    }
  }
}

}  // namespace
}  // namespace kelvo::testing
