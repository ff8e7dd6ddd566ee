#include "platform/ending_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/output_file.h"
#include "tests/platform/platform_test_support.h"

namespace kelvo {
namespace {

using Names = std::vector<std::string>;

const std::vector<uint8_t> kBlock(4096, 0xA5);

// Each case runs in a forked child (a death test, "fast" style, so that the child works in the
// parent's directory), as the signal ends the process.
class EndingSignalsTest : public ::testing::TestWithParam<int> {
 protected:
  TemporaryDirectory dir_;
  const std::string target_ = dir_.Path("target");
};

TEST_P(EndingSignalsTest, EndAtTheNextWriteRemovesTheTemporaryAndRestoresTheTerminal) {
  const int signal_number = GetParam();
  WriteFile(target_, "the old target");
  EXPECT_EXIT(
      {
        CatchEndingSignals();
        const TerminalRestoredOnEnd restore([this] { WriteFile(dir_.Path("restored"), ""); });
        Outcome<OutputFile> out = OutputFile::Create(target_, true);
        if (!out || !out->Write(kBlock)) _exit(1);
        raise(signal_number);  // noted only: the program goes on to its next block
        if (dir_.Entries().size() != 2) _exit(2);
        (void)out->Write(kBlock);
        _exit(3);
      },
      ::testing::KilledBySignal(signal_number), "");
  EXPECT_EQ(dir_.Entries(), (Names{"restored", "target"})) << strsignal(signal_number);
  EXPECT_EQ(ReadFile(target_), "the old target");
}

TEST_P(EndingSignalsTest, AWaitInAnotherThreadIsWoken) {
  const int signal_number = GetParam();
  EXPECT_EXIT(
      {
        CatchEndingSignals();
        int never_written[2];
        if (pipe(never_written) != 0) _exit(1);
        Outcome<OutputFile> out = OutputFile::Create(target_, false);
        std::thread reader([&] { AwaitDescriptor(never_written[0], POLLIN); });
        // The process-directed signal goes to this thread, which is not the one reading.
        kill(getpid(), signal_number);
        reader.join();
        _exit(2);
      },
      ::testing::KilledBySignal(signal_number), "");
  EXPECT_EQ(dir_.Entries(), Names{}) << strsignal(signal_number);
}

INSTANTIATE_TEST_SUITE_P(HangupInterruptTerminate, EndingSignalsTest,
                         ::testing::Values(SIGHUP, SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

TEST(EndingSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  TemporaryDirectory dir;
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        CatchEndingSignals();
        Outcome<OutputFile> out = OutputFile::Create(dir.Path("target"), false);
        raise(SIGHUP);
        _exit(out && out->Write(kBlock) && out->Commit() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.Entries(), Names{"target"});
}

}  // namespace
}  // namespace kelvo
