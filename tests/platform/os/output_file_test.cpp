/*
 * Checks that output reaches its target name only through a successful commit, and that a refused,
 * failed or abandoned output leaves the directory as it was. Most tests follow one path: create
 * for a target, write, perhaps disturb the directory, commit, then compare both the list of
 * entries and the content. Listing the entries matters as much as the content, since it is what
 * reveals a temporary file left behind. The last tests cover the reading side, whose identity of
 * an opened file is also what a guarded replacement is checked against.
 */
#include "platform/os/output_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/input_file.h"
#include "platform/os/paths.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

using Names = std::vector<std::string>;

Status WriteText(OutputFile& out, const std::string& text) {
  return out.Write({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

class OutputFileTest : public ::testing::Test {
 protected:
  testing::ScratchDirectory dir_{"kelvo-output"};
  // Initialized from dir_, so it has to stay declared after it.
  const std::string target_ = dir_.Path("target");
};

TEST_F(OutputFileTest, CommitCreatesTargetWithNewFileMode) {
  // With the mask fixed at 022 the expected mode is 0666 & ~022 = 0644, whatever the caller's
  // environment. The mask belongs to the whole process, so it is put back once the commit is done.
  const mode_t previous_mask = umask(022);
  Outcome<OutputFile> out = OutputFile::Create(target_, false);
  ASSERT_TRUE(out) << out.failure().message;
  ASSERT_TRUE(WriteText(*out, "hello, "));
  ASSERT_TRUE(WriteText(*out, "world"));
  const Names during = dir_.Entries();
  ASSERT_EQ(during.size(), 1u);
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test. Until the commit the bytes live under this hidden name and "target" does not exist.
  EXPECT_EQ(during[0].rfind(".target.kelvo-", 0), 0u) << during[0];

  const Status committed = out->Commit();
  umask(previous_mask);
  ASSERT_TRUE(committed) << committed.failure().message;
  EXPECT_EQ(dir_.Entries(), Names{"target"});
  EXPECT_EQ(dir_.Read("target"), "hello, world");
  struct stat info;
  ASSERT_EQ(stat(target_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(OutputFileTest, UncommittedOutputLeavesExistingTargetAlone) {
  dir_.Write("target", "old bytes");
  {
    // The inner block ends without a commit, so the destructor has to remove the temporary file
    // before the entries are listed.
    Outcome<OutputFile> out = OutputFile::Create(target_, true);
    ASSERT_TRUE(out) << out.failure().message;
    ASSERT_TRUE(WriteText(*out, "new"));
  }
  EXPECT_EQ(dir_.Entries(), Names{"target"});
  EXPECT_EQ(dir_.Read("target"), "old bytes");
}

TEST_F(OutputFileTest, ExistingTargetNeedsReplace) {
  dir_.Write("target", "old bytes");
  Outcome<OutputFile> refused = OutputFile::Create(target_, false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure().message, "'" + target_ + "' already exists");
  EXPECT_EQ(dir_.Entries(), Names{"target"});

  Outcome<OutputFile> out = OutputFile::Create(target_, true);
  ASSERT_TRUE(out) << out.failure().message;
  ASSERT_TRUE(WriteText(*out, "new"));
  ASSERT_TRUE(out->Commit());
  EXPECT_EQ(dir_.Entries(), Names{"target"});
  EXPECT_EQ(dir_.Read("target"), "new");
}

TEST_F(OutputFileTest, TargetAppearingBeforeCommitIsNeverReplaced) {
  Outcome<OutputFile> out = OutputFile::Create(target_, false);
  ASSERT_TRUE(out) << out.failure().message;
  ASSERT_TRUE(WriteText(*out, "ours"));
  // The name was free when Create looked, so only Commit can notice this file. It must refuse
  // without overwriting, and remove its own temporary file as well.
  dir_.Write("target", "theirs");
  const Status committed = out->Commit();
  ASSERT_FALSE(committed);
  EXPECT_EQ(committed.failure().message, "'" + target_ + "' already exists");
  EXPECT_EQ(dir_.Entries(), Names{"target"});
  EXPECT_EQ(dir_.Read("target"), "theirs");
}

// An output made to take the place of the file it came from replaces only that file: one that
// took its name meanwhile, or the same file written to since, stays.
TEST_F(OutputFileTest, ReplaceOnlyReplacesTheVeryFileThatWasRead) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"renamed over",
       [&] {
         dir_.Write("other", "theirs");
         std::filesystem::rename(dir_.Path("other"), target_);
       }},
      {"written to", [&] { dir_.Write("target", "theirs"); }},
      {"removed", [&] { std::filesystem::remove(target_); }},
  };
  for (const auto& [change, apply] : changes) {
    SCOPED_TRACE(change);
    // Every row starts from a fresh file, because the previous one ended by removing the target.
    dir_.Write("target", "read");
    Outcome<InputFile> read = InputFile::Open(target_);
    ASSERT_TRUE(read) << read.failure().message;
    Outcome<OutputFile> out = OutputFile::Create(target_, true);
    ASSERT_TRUE(out) << out.failure().message;
    // Ties the commit to the file opened above, by identity and not by name. It has to be set
    // before the change is applied, so that Commit is what finds the difference.
    out->ReplaceOnly(read->identity());
    ASSERT_TRUE(WriteText(*out, "ours"));
    apply();
    // Records what the change left behind, with "" for a missing target. In the "removed" row a
    // refused commit must not bring the file back, so the entry list has to be empty too.
    const std::string after = dir_.Exists("target") ? dir_.Read("target") : "";
    const Status committed = out->Commit();
    // The std::string makes this compare characters; two const char* would compare addresses.
    if (change == std::string("nothing")) {
      EXPECT_TRUE(committed) << committed.failure().message;
      EXPECT_EQ(dir_.Read("target"), "ours");
    } else {
      ASSERT_FALSE(committed);
      EXPECT_EQ(committed.failure().message,
                "cannot replace '" + target_ + "': it is no longer the file that was read");
      EXPECT_EQ(dir_.Exists("target") ? dir_.Read("target") : "", after);
    }
    EXPECT_EQ(dir_.Entries(), dir_.Exists("target") ? Names{"target"} : Names{});
    // After the "removed" row there is nothing to delete; remove then just returns false and does
    // not throw.
    std::filesystem::remove(target_);
  }
}

TEST_F(OutputFileTest, TargetThatIsNoRegularFileIsRefused) {
  ASSERT_EQ(mkdir(dir_.Path("directory").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(dir_.Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("missing", dir_.Path("dangling").c_str()), 0);
  const Names before = dir_.Entries();
  // Replacing is allowed here, so the refusal comes from the type of the entry and not from its
  // existence. The dangling link shows that the link itself counts, not its missing target.
  for (const char* name : {"directory", "fifo", "dangling"}) {
    Outcome<OutputFile> out = OutputFile::Create(dir_.Path(name), true);
    ASSERT_FALSE(out) << name;
    EXPECT_EQ(out.failure().message, "'" + dir_.Path(name) + "' exists and is not a regular file");
  }
  EXPECT_EQ(dir_.Entries(), before);
}

// A file size limit makes the write fail the way a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, SIG_IGN);  // so write() fails with EFBIG instead of ending the test
    // Only the soft limit is lowered. Keeping the hard limit is what lets the destructor raise the
    // soft one again without privileges.
    const rlimit limit{bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, SIG_DFL);
  }

 private:
  rlimit previous_;
};

TEST_F(OutputFileTest, FailedWriteDiscardsAndKeepsExistingTarget) {
  dir_.Write("target", "old bytes");
  Outcome<OutputFile> out = OutputFile::Create(target_, true);
  ASSERT_TRUE(out) << out.failure().message;
  Status written;
  {
    // The text has 20 bytes, so it cannot fit in 4. The limit holds for the whole process, hence
    // the small block that lifts it before anything else is written.
    FileSizeLimit limit(4);
    written = WriteText(*out, "more than four bytes");
  }
  ASSERT_FALSE(written);
  EXPECT_EQ(written.failure().message, "cannot write '" + target_ + "': file too large");
  // The output object is still alive here, so the temporary file was removed by the failed write
  // itself and not by the destructor.
  EXPECT_EQ(dir_.Entries(), Names{"target"});
  EXPECT_EQ(dir_.Read("target"), "old bytes");
  // A caller that ignores the failure cannot commit what is left.
  EXPECT_THROW(out->Commit(), std::logic_error);
}

TEST_F(OutputFileTest, UnwritableDirectoryFailsCleanly) {
  const std::string locked = dir_.Path("locked");
  // Mode 0711 lets other users pass through the scratch directory, so that the attempt made as
  // nobody gets as far as "locked" and fails there.
  ASSERT_EQ(chmod(dir_.directory().c_str(), 0711), 0);
  ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
  // Root may write anywhere, so then the attempt runs as nobody.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
          // Status 2 keeps a failed change of user apart from the results below, 0 for a refused
          // create and 1 for one that went through. The user id is given up last because dropping
          // the groups needs root.
          std::_Exit(2);
        }
        Outcome<OutputFile> out = OutputFile::Create(locked + "/out", false);
        if (!out) fprintf(stderr, "%s\n", out.failure().message.c_str());
        std::_Exit(out ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "cannot create '.*/locked/out': permission denied");
  // The child leaves through _Exit, which runs no destructors, so a temporary file it had made
  // would still be here.
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

TEST_F(OutputFileTest, LongestNameStillGetsTemporary) {
  // 255 bytes is the usual limit for one name on Linux, so a temporary name that added its affixes
  // to the full target name would be too long to create.
  const std::string name(255, 'n');
  const std::string target = dir_.Path(name);
  Outcome<OutputFile> out = OutputFile::Create(target, false);
  ASSERT_TRUE(out) << out.failure().message;
  ASSERT_TRUE(WriteText(*out, "x"));
  ASSERT_TRUE(out->Commit());
  EXPECT_EQ(dir_.Read(name), "x");
}

TEST_F(OutputFileTest, MovedFromObjectDoesNotDiscard) {
  std::optional<OutputFile> kept;
  {
    Outcome<OutputFile> out = OutputFile::Create(target_, false);
    ASSERT_TRUE(out) << out.failure().message;
    // The moved-from object is destroyed at the end of this block. If it still discarded, the
    // temporary file would be gone before the write and commit through `kept`.
    kept.emplace(std::move(*out));
  }
  ASSERT_TRUE(WriteText(*kept, "kept"));
  const Status committed = kept->Commit();
  ASSERT_TRUE(committed) << committed.failure().message;
  EXPECT_EQ(dir_.Read("target"), "kept");
}

// The target's directory swapped for a symbolic link to another between Create and Commit, as
// any user who may write its parent can do: the output still lands in the directory it was
// begun in, a discarded one leaves nothing there, and the other directory is never touched.
TEST_F(OutputFileTest, ADirectorySwappedForALinkCannotRedirectTheOutput) {
  for (const std::string directory : {"a", "b", "elsewhere"}) {
    ASSERT_EQ(mkdir(dir_.Path(directory).c_str(), 0700), 0);
  }
  dir_.Write("elsewhere/target", "someone else's");
  // With replacing allowed, a commit that followed the link would overwrite elsewhere/target
  // instead of being refused, so the content check below would catch it.
  Outcome<OutputFile> committed = OutputFile::Create(dir_.Path("a/target"), true);
  Outcome<OutputFile> discarded = OutputFile::Create(dir_.Path("b/target"), true);
  ASSERT_TRUE(committed && discarded);
  ASSERT_TRUE(WriteText(*committed, "ours"));
  for (const std::string directory : {"a", "b"}) {
    ASSERT_EQ(rename(dir_.Path(directory).c_str(), dir_.Path(directory + ".moved").c_str()), 0);
    ASSERT_EQ(symlink("elsewhere", dir_.Path(directory).c_str()), 0);
  }
  const Status status = committed->Commit();
  ASSERT_TRUE(status) << status.failure().message;
  discarded->Discard();
  EXPECT_EQ(dir_.Read("a.moved/target"), "ours");
  // A directory iterator equals the end iterator only when there are no entries, so this says that
  // b.moved is empty.
  EXPECT_EQ(std::filesystem::directory_iterator(dir_.Path("b.moved")),
            std::filesystem::directory_iterator());
  EXPECT_EQ(dir_.Read("elsewhere/target"), "someone else's");
  // One entry means just the file placed there at the start: no temporary file strayed into this
  // directory either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path("elsewhere")),
                          std::filesystem::directory_iterator()),
            1);
}

class InputFileTest : public ::testing::Test {
 protected:
  testing::ScratchDirectory dir_{"kelvo-output"};
};

TEST_F(InputFileTest, ReadsInFullBuffersUntilTheEnd) {
  dir_.Write("file", "0123456789");
  Outcome<InputFile> in = InputFile::Open(dir_.Path("file"));
  ASSERT_TRUE(in) << in.failure().message;
  EXPECT_EQ(in->Size(), 10u);
  struct stat info;
  ASSERT_EQ(stat(dir_.Path("file").c_str(), &info), 0);
  EXPECT_EQ(MatchFile(in->identity(), info), FileMatch::kSame);

  std::string got;
  uint8_t buffer[4];
  std::vector<size_t> counts;
  // Ten bytes through a buffer of four give 4, 4, 2 and then 0. The fourth call checks that the
  // end is reported as a count of zero and not as a failure.
  for (int i = 0; i < 4; ++i) {
    Outcome<size_t> count = in->Read(buffer);
    ASSERT_TRUE(count) << count.failure().message;
    counts.push_back(*count);
    got.append(reinterpret_cast<const char*>(buffer), *count);
  }
  EXPECT_EQ(counts, (std::vector<size_t>{4, 4, 2, 0}));
  EXPECT_EQ(got, "0123456789");
}

TEST_F(InputFileTest, OnlyRegularFilesOpen) {
  ASSERT_EQ(mkdir(dir_.Path("directory").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(dir_.Path("fifo").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {dir_.Path("directory"), "'" + dir_.Path("directory") + "' is a directory"},
      {dir_.Path("fifo"), "'" + dir_.Path("fifo") + "' is not a regular file"},
      {"/dev/null", "'/dev/null' is not a regular file"},
      {dir_.Path("missing"),
       "cannot open '" + dir_.Path("missing") + "': no such file or directory"},
  };
  alarm(10);  // an open that blocks on the FIFO would hang here; this ends it as a failure
  for (const auto& [path, message] : cases) {
    Outcome<InputFile> in = InputFile::Open(path);
    ASSERT_FALSE(in) << path;
    EXPECT_EQ(in.failure().message, message);
  }
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
}

}  // namespace
}  // namespace kelvo
