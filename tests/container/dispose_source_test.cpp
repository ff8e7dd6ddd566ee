#include "container/runs/dispose_source.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/os/code_page.h"
#include "tests/container/run_test_support.h"

namespace kelvo::testing {
namespace {

class DisposeSourceTest : public ScratchTest {
 protected:
  // The file as a run that opened it now sees it.
  SourceFile Source(const std::string& name) {
    Outcome<InputFile> opened = InputFile::Open(Path(name));
    if (!opened) throw std::runtime_error(opened.failure().message);
    return SourceFileOf(*opened);
  }
  // At the end of each pass (the bar is drawn before the file is closed): the file's length and
  // its one fill byte, or -1 when its bytes differ.
  struct PassEnd {
    int bar;
    size_t length;
    int fill;
    friend bool operator==(const PassEnd&, const PassEnd&) = default;
  };
  void RecordPassEnds(const std::string& name) {
    screen_.on_bar = [this, name](int cells) {
      const std::vector<uint8_t> bytes = ReadBytes(name);
      int fill = bytes.empty() ? -1 : bytes[0];
      for (uint8_t b : bytes) {
        if (b != bytes[0]) fill = -1;
      }
      passes_.push_back({cells, bytes.size(), fill});
    };
  }

  BlockBuffer buffer_{new uint8_t[kBlockBufferSize]};
  ScriptedRunScreen screen_;
  std::vector<PassEnd> passes_;
};

TEST(WipeLengthTest, RoundsUpToWholeGranules) {
  const std::pair<uint64_t, uint64_t> cases[] = {
      {0, 16384}, {1, 16384}, {16384, 16384}, {16385, 32768}, {100000, 114688}, {uint64_t{1} << 33, uint64_t{1} << 33}};
  for (const auto& [length, wipe] : cases) EXPECT_EQ(WipeLength(length), wipe) << length;
}

TEST_F(DisposeSourceTest, SecurityWipeWritesSevenFillsOverTheRoundedLength) {
  Write("SECRET.TXT", Pattern(10));
  RecordPassEnds("SECRET.TXT");
  DisposeSource(Source("SECRET.TXT"), WipeMode::kSecurityWipe, SpanOf(buffer_), screen_);
  const std::vector<PassEnd> expected = {{2, 16384, 0x00},  {5, 16384, 0xFF},  {8, 16384, 0x00},
                                         {11, 16384, 0xFF}, {14, 16384, 0x00}, {17, 16384, 0xFF},
                                         {19, 16384, 0xF6}};
  EXPECT_EQ(passes_, expected);
  EXPECT_EQ(screen_.shown.front(), "progress 2");
  EXPECT_EQ(screen_.shown.back(), "hide");
  EXPECT_TRUE(Entries().empty()) << "neither the file nor its one-character name is left";
}

TEST_F(DisposeSourceTest, ZeroFillByLength) {
  const struct {
    size_t length;
    std::vector<PassEnd> bars;
  } cases[] = {
      {0, {{20, 16384, 0}}},
      {10, {{20, 16384, 0}}},
      {16385, {{20, 32768, 0}}},
      // One whole block (the bar at 65535 / 100000 of 20 cells) and a rest of 49153 bytes.
      {100000, {{13, 100000, -1}, {20, 114688, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Write("F", Pattern(c.length, 7));
    passes_.clear();
    RecordPassEnds("F");
    DisposeSource(Source("F"), WipeMode::kZeroFill, SpanOf(buffer_), screen_);
    EXPECT_EQ(passes_, c.bars);
    EXPECT_TRUE(Entries().empty());
  }
}

// A file that may not grow (a file-size limit stands in for a full disk): each pass has
// overwritten and flushed the file's own bytes before it pads, so only the padding failed, and
// the disposal says so apart from the overwriting.
TEST_F(DisposeSourceTest, APaddingRefusedLeavesEveryOwnByteOverwritten) {
  Write("F", Pattern(10000));
  RecordPassEnds("F");
  const auto dispose = [this] {
    signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    const rlimit limit{10000, 10000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
    const DisposalEnd end =
        DisposeSource(Source("F"), WipeMode::kSecurityWipe, SpanOf(buffer_), screen_);
    const std::vector<PassEnd> expected = {{2, 10000, 0x00},  {5, 10000, 0xFF},  {8, 10000, 0x00},
                                           {11, 10000, 0xFF}, {14, 10000, 0x00}, {17, 10000, 0xFF},
                                           {19, 10000, 0xF6}};
    const bool told_apart = end.write_error == 0 && end.padding_error == EFBIG &&
                            end.erasure.error == 0 && !end.complete();
    _exit(!told_apart ? 2 : passes_ != expected ? 3 : Entries().empty() ? 0 : 4);
  };
  EXPECT_EXIT(dispose(), ::testing::ExitedWithCode(0), "");
}

TEST_F(DisposeSourceTest, KeepAndDeleteOnly) {
  Write("F", Pattern(100));
  DisposeSource(Source("F"), WipeMode::kKeep, SpanOf(buffer_), screen_);
  EXPECT_TRUE(ReadBytes("F") == Pattern(100));
  DisposeSource(Source("F"), WipeMode::kDeleteOnly, SpanOf(buffer_), screen_);
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(screen_.shown.empty()) << "no dialog, no bar";
}

TEST_F(DisposeSourceTest, EscapeCutsTheWipeAndTheFileStays) {
  Write("F", Pattern(200000));
  RecordPassEnds("F");
  screen_.escape_after_bars = 0;  // ESC waits at the first poll after a bar
  EXPECT_TRUE(DisposeSource(Source("F"), WipeMode::kSecurityWipe, SpanOf(buffer_), screen_).cut);
  // One block of the first pass, then nothing more.
  ASSERT_EQ(passes_.size(), 1u);
  EXPECT_EQ(passes_[0].bar, 0);  // 65535 / 200000 of 1/7 of 20 cells
  EXPECT_EQ(Entries(), std::vector<std::string>{"F"});
  EXPECT_EQ(ReadBytes("F").size(), 200000u);
}

TEST_F(DisposeSourceTest, EscapeBetweenThePassesOfASmallFileCutsTheWipe) {
  Write("F", Pattern(10));
  RecordPassEnds("F");
  screen_.escape_after_bars = 0;
  EXPECT_TRUE(DisposeSource(Source("F"), WipeMode::kSecurityWipe, SpanOf(buffer_), screen_).cut);
  EXPECT_EQ(passes_, (std::vector<PassEnd>{{2, 16384, 0x00}}));
  EXPECT_EQ(Entries(), std::vector<std::string>{"F"});
}

TEST_F(DisposeSourceTest, TheRenameNeverReplacesAnotherFile) {
  const std::string taken = Cp437ToUtf8("\xFF");
  Write(taken, {1, 2, 3});
  Write("0", {4});
  Write("F", Pattern(10));
  DisposeSource(Source("F"), WipeMode::kDeleteOnly, SpanOf(buffer_), screen_);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"0", taken}));
  EXPECT_EQ(ReadBytes(taken), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadBytes("0"), std::vector<uint8_t>{4});
}

TEST_F(DisposeSourceTest, OnlyTheRunsOwnRegularFileIsTouched) {
  Write("F", Pattern(10));
  const SourceFile source = Source("F");
  // Replaced by another file of the same name meanwhile. The old one is kept under another
  // name, so that the new file cannot get its inode number back.
  std::filesystem::rename(Path("F"), Path("KEPT"));
  Write("OTHER", Pattern(20));
  Write("F", Pattern(30));
  DisposeSource(source, WipeMode::kSecurityWipe, SpanOf(buffer_), screen_);
  EXPECT_TRUE(ReadBytes("F") == Pattern(30));
  EXPECT_TRUE(ReadBytes("KEPT") == Pattern(10));
  // A symbolic link in its place is not followed.
  std::filesystem::remove(Path("F"));
  std::filesystem::create_symlink(Path("OTHER"), Path("F"));
  DisposeSource(source, WipeMode::kZeroFill, SpanOf(buffer_), screen_);
  EXPECT_TRUE(ReadBytes("OTHER") == Pattern(20));
  EXPECT_TRUE(Exists("F"));
}

// What a run read is disposed of, nothing more: a file that grew or changed after it was opened,
// or one whose data other names show, is kept untouched, and the caller learns why.
TEST_F(DisposeSourceTest, AFileNotAsTheRunReadItIsKept) {
  const struct {
    const char* change;
    WipeMode mode;
    DisposalRefusal refused;
  } cases[] = {
      {"appended", WipeMode::kDeleteOnly, DisposalRefusal::kChanged},
      {"rewritten in place", WipeMode::kSecurityWipe, DisposalRefusal::kChanged},
      {"hard-linked", WipeMode::kZeroFill, DisposalRefusal::kLinked},
      {"hard-linked", WipeMode::kSecurityWipe, DisposalRefusal::kLinked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Write("F", Pattern(100));
    const SourceFile source = Source("F");
    const std::string change = c.change;
    std::vector<uint8_t> expected = Pattern(100);
    if (change == "appended") {
      expected.insert(expected.end(), {1, 2, 3});
      std::ofstream(Path("F"), std::ios::binary | std::ios::app).write("\x01\x02\x03", 3);
    } else if (change == "rewritten in place") {
      expected[0] ^= 1;
      Write("F", expected);
      // Same size; a clock too coarse to tell the times apart is set apart by hand.
      const timespec later[2] = {{0, UTIME_OMIT}, {source.identity.modified.tv_sec + 1, 0}};
      utimensat(AT_FDCWD, Path("F").c_str(), later, 0);
    } else {
      std::filesystem::create_hard_link(Path("F"), Path("LINK"));
    }
    const DisposalEnd end = DisposeSource(source, c.mode, SpanOf(buffer_), screen_);
    EXPECT_EQ(end.refused, c.refused);
    EXPECT_FALSE(end.complete());
    EXPECT_TRUE(ReadBytes("F") == expected);
    EXPECT_TRUE(screen_.shown.empty()) << "no dialog, no bar";
    for (const std::string& name : Entries()) std::filesystem::remove(Path(name));
  }
}

// Deleting removes this name only: the data stays under the other.
TEST_F(DisposeSourceTest, DeletingAHardLinkedFileLeavesTheOtherNameItsData) {
  Write("F", Pattern(100));
  std::filesystem::create_hard_link(Path("F"), Path("LINK"));
  const DisposalEnd end =
      DisposeSource(Source("F"), WipeMode::kDeleteOnly, SpanOf(buffer_), screen_);
  EXPECT_TRUE(end.complete());
  EXPECT_EQ(Entries(), std::vector<std::string>{"LINK"});
  EXPECT_TRUE(ReadBytes("LINK") == Pattern(100));
}

// The directory swapped for a link to another between the run and the disposal: the file is
// disposed of where the run found it, and the other directory's file of that name is untouched.
TEST_F(DisposeSourceTest, ADirectorySwappedForALinkCannotRedirectTheDisposal) {
  for (const WipeMode mode : {WipeMode::kDeleteOnly, WipeMode::kZeroFill}) {
    std::filesystem::create_directory(Path("a"));
    std::filesystem::create_directory(Path("elsewhere"));
    Write("a/F", Pattern(100));
    Write("elsewhere/F", Pattern(50));
    const SourceFile source = Source("a/F");
    std::filesystem::rename(Path("a"), Path("a.moved"));
    std::filesystem::create_directory_symlink("elsewhere", Path("a"));
    EXPECT_TRUE(DisposeSource(source, mode, SpanOf(buffer_), screen_).complete());
    EXPECT_TRUE(std::filesystem::is_empty(Path("a.moved")));
    EXPECT_TRUE(ReadBytes("elsewhere/F") == Pattern(50));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("elsewhere")),
                            std::filesystem::directory_iterator()),
              1);
    for (const std::string& name : Entries()) std::filesystem::remove_all(Path(name));
  }
}

}  // namespace
}  // namespace kelvo::testing
