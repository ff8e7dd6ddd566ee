// The run every program takes for one file, with scripted answers: what it asks, in which
// order, and what reaches the disk.

#include "container/runs/file_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "container/runs/stream_pass.h"
#include "tests/container/container_test_support.h"
#include "tests/support/scratch_directory.h"

namespace kelvo::testing {
namespace {

// Notes each question before answering it, so a test can check both the order and what was never
// asked. The list grows across runs; a test that looks at a second run clears it first.
class ScriptedQuestions final : public RunQuestions {
 public:
  explicit ScriptedQuestions(std::string target) : target_(std::move(target)) {}

  std::vector<std::string> asked;
  // False makes the run end as refused, before it asks about the target.
  bool open_on = true;
  bool keep_changed = false;

  bool ContainerOpened(const PlainHeader&) override { return Ask("opened", open_on); }
  bool TargetCleared() override { return Ask("cleared", true); }
  Outcome<std::unique_ptr<OutputTarget>> CreateTarget() override {
    // Noted before the attempt, so "create" shows that the run got this far, not that the target
    // could be opened.
    asked.push_back("create");
    return OpenOutputTarget(OutputKind::kFile, target_, true, std::nullopt);
  }
  bool KeepChangedOutput() override { return Ask("keep", keep_changed); }

 private:
  bool Ask(const char* question, bool answer) {
    asked.push_back(question);
    return answer;
  }
  std::string target_;
};

// The file's bytes as a run reads them, with a fault at its first read.
class FaultySource final : public ByteSource {
 public:
  // The inner source is borrowed and must outlive this one. The count covers all reads together,
  // and UINT64_MAX leaves the source uncut.
  FaultySource(ByteSource& inner, std::function<void()> at_first_read, uint64_t ends_after)
      : inner_(inner), at_first_read_(std::move(at_first_read)), left_(ends_after) {}
  Outcome<size_t> Read(std::span<uint8_t> buffer) override {
    // The exchange empties the member before the call, so the fault happens once, ahead of the
    // first bytes.
    if (at_first_read_) std::exchange(at_first_read_, nullptr)();
    // With 70000 left, two reads of 65535 yield at most 65535 and then 4465; after that the span
    // is empty and the source looks ended.
    Outcome<size_t> read = inner_.Read(buffer.first(std::min<uint64_t>(buffer.size(), left_)));
    if (read) left_ -= *read;
    return read;
  }

 private:
  ByteSource& inner_;
  std::function<void()> at_first_read_;
  uint64_t left_;
};

class FileRunTest : public ::testing::Test, public ScratchDirectory {
 protected:
  // The ScratchDirectory base is built before the members, so Path already works for questions_.
  // The 300000 plain bytes reach well beyond the 70000 at which some runs are cut.
  FileRunTest()
      : ScratchDirectory("kelvo-file-run"),
        key_(*CipherKey::Schedule(ArithmeticEnvironment::kSoftware, Bytes("Geheim 1"))),
        plain_(AllByteValues(300000)),
        questions_(Path("OUT")) {
    // OLD is the reference copy that no run writes to; TargetUntouched compares OUT with it.
    Write("OLD", std::string("the target as it was"));
    Write("OUT", std::string("the target as it was"));
  }

  void Container(const std::string& name, const std::vector<uint8_t>& plain) {
    Write(name, WriteWithKey(key_, false, "PLAIN.TXT", plain));
  }

  RunOutcome Encipher(const std::string& name, std::function<void()> fault = nullptr,
                      uint64_t ends_after = UINT64_MAX) {
    // Opened before the fault can strike, so a change made at the first read comes after the run's
    // view of the file was taken. The run gets the file itself as well as the wrapped source, and
    // can hold one against the other.
    InputFile file = std::move(*InputFile::Open(Path(name)));
    FaultySource source(file, std::move(fault), ends_after);
    StreamPass pass(source, false);
    ContainerWriter writer(key_, false, MakeStoredName("PLAIN.TXT"));
    return EncipherFile(writer, &file, pass, questions_);
  }

  RunOutcome Decipher(const std::string& name, const CipherKey& key,
                      std::function<void()> fault = nullptr, uint64_t ends_after = UINT64_MAX) {
    InputFile file = std::move(*InputFile::Open(Path(name)));
    FaultySource source(file, std::move(fault), ends_after);
    StreamPass pass(source, false);
    // Says yes to both warnings, so that neither can end a run early.
    WarnedKeyChoiceForTests choice(key);
    return DecipherFile(choice, &file, pass, questions_);
  }
  RunOutcome Decipher(const std::string& name) { return Decipher(name, key_); }

  bool TargetUntouched() const { return ReadBytes("OUT") == ReadBytes("OLD"); }

  // Reads on through every warning.
  class WarnedKeyChoiceForTests final : public WarnedKeyChoice {
   public:
    using WarnedKeyChoice::WarnedKeyChoice;

   private:
    bool ReadOtherEnvironment(uint8_t, uint8_t) override { return true; }
    bool ReadWithoutSignature() override { return true; }
  };

  CipherKey key_;
  std::vector<uint8_t> plain_;
  ScriptedQuestions questions_;
};

TEST_F(FileRunTest, ARoundTripCommitsEachOutputAndNamesTheSourceForItsDisposal) {
  Write("PLAIN", plain_);
  const RunOutcome enciphered = Encipher("PLAIN");
  ASSERT_EQ(enciphered.end, RunEnd::kDone);
  ASSERT_TRUE(enciphered.source.has_value());
  EXPECT_EQ(enciphered.source->path, Path("PLAIN"));
  EXPECT_TRUE(ReadBytes("OUT") == WriteWithKey(key_, false, "PLAIN.TXT", plain_));
  // Enciphering opens no container, so "opened" is missing here and comes first when deciphering.
  EXPECT_EQ(questions_.asked, (std::vector<std::string>{"cleared", "create"}));

  // Feeds the run's own output back in, and leaves no OUT behind, so the second run has to create
  // its target anew.
  std::filesystem::rename(Path("OUT"), Path("C.KLV"));
  questions_.asked.clear();
  const RunOutcome deciphered = Decipher("C.KLV");
  ASSERT_EQ(deciphered.end, RunEnd::kDone);
  EXPECT_TRUE(ReadBytes("OUT") == plain_);
  EXPECT_EQ(deciphered.header->stored_name, MakeStoredName("PLAIN.TXT"));
  EXPECT_EQ(questions_.asked, (std::vector<std::string>{"opened", "cleared", "create"}));
}

// A source that changes or ends early while it is read must never replace a good output: the
// run fails and the existing target stays as it was.
TEST_F(FileRunTest, ASourceNotAsItWasReadCommitsNothing) {
  Write("PLAIN", plain_);
  Container("C.KLV", plain_);
  const auto append_to = [this](const std::string& name) {
    // Captures the name by value: the lambda runs later, when the string passed in is gone.
    return [this, name] { std::ofstream(Path(name), std::ios::app) << "late bytes"; };
  };
  struct Case {
    const char* what;
    // Deferred, so building the table runs nothing. Each run opens its file anew: the first case
    // leaves PLAIN at 300010 bytes, and the second takes that as its starting point.
    std::function<RunOutcome()> run;
    RunEnd end;
  };
  const Case cases[] = {
      {"enciphering, appended to", [&] { return Encipher("PLAIN", append_to("PLAIN")); },
       RunEnd::kSourceChanged},
      {"enciphering, ends early", [&] { return Encipher("PLAIN", nullptr, 70000); },
       RunEnd::kReadFailed},
      {"deciphering, appended to", [&] { return Decipher("C.KLV", key_, append_to("C.KLV")); },
       RunEnd::kSourceChanged},
      // Ended early, a container would read as truncated: it is a read error.
      {"deciphering, ends early", [&] { return Decipher("C.KLV", key_, nullptr, 70000); },
       RunEnd::kReadFailed},
  };
  for (const Case& c : cases) {
    const RunOutcome outcome = c.run();
    EXPECT_EQ(outcome.end, c.end) << c.what;
    EXPECT_TRUE(outcome.failure.has_value()) << c.what;
    // No source is named, so the caller has nothing to dispose of after a failed run.
    EXPECT_FALSE(outcome.source.has_value()) << c.what;
    EXPECT_TRUE(TargetUntouched()) << c.what;
  }
}

TEST_F(FileRunTest, AWrongPasswordAsksAboutTheTargetButCreatesNothing) {
  Container("C.KLV", plain_);
  const CipherKey other = *CipherKey::Schedule(ArithmeticEnvironment::kSoftware, Bytes("falsch"));
  EXPECT_EQ(Decipher("C.KLV", other).end, RunEnd::kWrongPassword);
  // The question about the target comes before the password is found wrong, while "create" would
  // come only after.
  EXPECT_EQ(questions_.asked, (std::vector<std::string>{"opened", "cleared"}));
  EXPECT_TRUE(TargetUntouched());
}

TEST_F(FileRunTest, AChangedContainersOutputIsCommittedOnlyWhereTheProgramKeepsIt) {
  std::vector<uint8_t> changed = WriteWithKey(key_, false, "PLAIN.TXT", plain_);
  // Offset 1000 lies in the payload, which starts at 19, so the password still fits and only the
  // sum differs.
  changed[1000] ^= 0x5A;
  Write("C.KLV", changed);
  // False has to come first: the kept output replaces OUT, and TargetUntouched would fail from
  // then on.
  for (const bool keep : {false, true}) {
    questions_.keep_changed = keep;
    const RunOutcome outcome = Decipher("C.KLV");
    EXPECT_EQ(outcome.end, RunEnd::kSumDiffers);
    EXPECT_EQ(outcome.output_kept, keep);
    EXPECT_FALSE(outcome.source.has_value()) << "a changed container is never disposed of";
    EXPECT_EQ(TargetUntouched(), !keep);
  }
}

TEST_F(FileRunTest, AContainerRefusedOrTooShortEndsBeforeItsTarget) {
  Container("C.KLV", plain_);
  questions_.open_on = false;
  EXPECT_EQ(Decipher("C.KLV").end, RunEnd::kRefused);
  EXPECT_EQ(questions_.asked, (std::vector<std::string>{"opened"}));

  questions_.asked.clear();
  // An empty normal container has 23 bytes; without the last one, only three of the four trailer
  // bytes remain.
  std::vector<uint8_t> cut = WriteWithKey(key_, false, "PLAIN.TXT", {});
  cut.pop_back();
  Write("CUT.KLV", cut);
  const RunOutcome truncated = Decipher("CUT.KLV");
  EXPECT_EQ(truncated.end, RunEnd::kTruncated);
  EXPECT_TRUE(truncated.header.has_value());
  // Too short is noticed before the first question, though the plain header was read and is still
  // reported.
  EXPECT_TRUE(questions_.asked.empty());
  EXPECT_TRUE(TargetUntouched());
}

}  // namespace
}  // namespace kelvo::testing
