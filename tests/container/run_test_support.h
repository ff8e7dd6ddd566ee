#pragma once
// The runs on real files in a scratch directory, with a screen that records what the runs
// show and answers from a script.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "container/container_stream.h"
#include "fullscreen/runs/run_messages.h"
#include "fullscreen/runs/runs.h"
#include "platform/os/memory_stream.h"
#include "tests/container/container_test_support.h"
#include "tests/support/scratch_directory.h"

namespace kelvo::testing {

class ScriptedRunScreen : public RunDialogue, public WorkProgress {
 public:
  // What was shown, in order: each message's text, "open error NAME", "overwrite NAME",
  // "same NAME", "progress N" (the dialog kind), "hide", "bar N".
  std::vector<std::string> shown;
  std::vector<RunMessage> messages;
  std::vector<std::string> stored_targets;  // each ShowStoredTarget, in order
  std::deque<uint16_t> answers;             // for the boxes; cmOK when none is left
  bool overwrite = true;
  int64_t escape_at = -1;                // the runs' progress reports ESC at this count
  int escape_after_bars = -1;            // the wipe's asks to stop after this many bars
  std::function<void(int64_t)> on_step;  // a hook at each progress step
  std::function<void(int)> on_bar;
  int64_t last_run_length = -1, steps = 0;

  // What the run tells and asks, as kelvopro's boxes would say it.
  void Tell(RunNotice notice) override { Message(MessageOf(notice)); }
  void TellDisposalEnd(const DisposalEnd& end) override { Message(DisposalMessage(end)); }
  bool ReadOtherEnvironment(uint8_t stored_code, uint8_t own_code) override {
    return Message(EnvironmentMessage(stored_code, own_code)) == cmOK;
  }
  bool ReadWithoutSignature() override { return Message(SignatureMessage()) == cmOK; }
  bool DeleteChangedOutput() override { return Message(NotAuthenticMessage()) == cmYes; }

  uint16_t Message(const RunMessage& message) {
    shown.push_back(message.text);
    messages.push_back(message);
    if (answers.empty()) return cmOK;
    const uint16_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void OpenErrorMessage(const std::string& name) override { shown.push_back("open error " + name); }
  bool ConfirmOverwrite(const std::string& target) override {
    shown.push_back("overwrite " + target);
    return overwrite;
  }
  bool SameNameCheck(const std::string& source, const std::string& target) override {
    std::error_code error;  // a dangling link is no file at all
    const bool same = std::filesystem::equivalent(source, target, error);
    if (same) shown.push_back("same " + target);
    return same;
  }
  void ShowStoredTarget(const std::string& target) override { stored_targets.push_back(target); }

  void ShowProgress(ProgressDialogKind kind, int64_t length) override {
    shown.push_back("progress " + std::to_string(static_cast<int>(kind)));
    wiping_ = kind == ProgressDialogKind::kDelete;
    if (!wiping_) last_run_length = length;
  }
  void ProgressTo(int64_t done) override {
    if (wiping_) {
      shown.push_back("bar " + std::to_string(done));
      ++bars_;
      if (on_bar) on_bar(static_cast<int>(done));
      return;
    }
    ++steps;
    last_count_ = done;
    if (on_step) on_step(done);
  }
  bool StopRequested() override {
    return wiping_ ? escape_after_bars >= 0 && bars_ > escape_after_bars : last_count_ == escape_at;
  }
  void HideProgress() override { shown.push_back("hide"); }

  // The runs take both sides of this screen.
  operator RunUser() { return {*this, *this}; }

  bool Showed(const std::string& text) const {
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }

 private:
  bool wiping_ = false;
  int bars_ = 0;
  int64_t last_count_ = -1;
};

// A test in a scratch directory of its own.
class ScratchTest : public ::testing::Test, public ScratchDirectory {
 protected:
  ScratchTest() : ScratchDirectory("kelvo-runs") {}
};

inline std::vector<uint8_t> Pattern(size_t length, uint32_t seed = 1) {
  std::vector<uint8_t> bytes(length);
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245 + 12345;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

// The end of an enciphering run, as the tests tell them apart. kDisposalCut: the container is
// written, but the original's disposal did not complete.
enum class EncipherEnd { kNotStarted, kDone, kAborted, kDisposalCut };

inline EncipherEnd EndOf(const RunOutcome& outcome) {
  if (outcome.aborted()) return EncipherEnd::kAborted;
  if (outcome.end != RunEnd::kDone) return EncipherEnd::kNotStarted;
  return outcome.disposal.complete() ? EncipherEnd::kDone : EncipherEnd::kDisposalCut;
}

// A deciphering run's RunResult: 4 aborted, 2 wrong password, 1 checksum differs; 8 the output
// is written but the container's disposal did not complete; nullopt when the run ended before
// it deciphered.
inline constexpr int kRunDisposalCut = 8;
inline constexpr int kRunAborted = 4;
inline constexpr int kRunWrongPassword = 2;
inline constexpr int kRunSumDiffers = 1;

inline std::optional<int> RunResultOf(const RunOutcome& outcome) {
  if (outcome.aborted()) return kRunAborted;
  switch (outcome.end) {
    case RunEnd::kDone:
      return outcome.disposal.complete() ? 0 : kRunDisposalCut;
    case RunEnd::kWrongPassword:
      return kRunWrongPassword;
    case RunEnd::kSumDiffers:
      return kRunSumDiffers;
    default:
      return std::nullopt;
  }
}

// The runs with a key of kRunsPassword, their buffers and the recording screen; names are
// relative to the scratch directory.
inline constexpr char kRunsPassword[] = "Geheim 1";

class RunsTest : public ScratchTest {
 public:
  RunsTest() : key_(*CipherKey::Schedule(ArithmeticEnvironment::kX87, Bytes(kRunsPassword))) {}

  RunBuffers Buffers() { return {SpanOf(read_buffer_), SpanOf(write_buffer_)}; }
  EncipherEnd Encipher(const std::string& original, const std::string& container,
                       bool hisec = false, WipeMode wipe = WipeMode::kKeep, bool batch = false) {
    return EndOf(EncipherRun(&key_, {Path(original), Path(container), hisec, wipe, batch},
                             Buffers(), screen_));
  }
  std::optional<int> Decipher(const std::string& container, const std::string& output,
                              WipeMode wipe = WipeMode::kKeep, bool batch = false) {
    return RunResultOf(
        DecipherRun(&key_, {Path(container), output.empty() ? "" : Path(output), wipe, batch},
                    Buffers(), screen_));
  }
  // A container made by the library kelvo uses, for what the runs read.
  void MakeContainer(const std::string& name, const std::vector<uint8_t>& plain, bool hisec,
                     std::string_view stored = "ORIG.TXT") {
    ContainerWriter writer(key_, hisec, MakeStoredName(stored));
    MemorySource source(plain);
    MemorySink sink;
    ASSERT_TRUE(WriteContainer(writer, source, sink));
    Write(name, sink.bytes());
  }
  void Patch(const std::string& name, size_t offset, uint8_t value) {
    std::vector<uint8_t> bytes = ReadBytes(name);
    bytes[offset] = value;
    Write(name, bytes);
  }

  CipherKey key_;
  BlockBuffer read_buffer_{new uint8_t[kBlockBufferSize]};
  BlockBuffer write_buffer_{new uint8_t[kBlockBufferSize]};
  ScriptedRunScreen screen_;
};

}  // namespace kelvo::testing
