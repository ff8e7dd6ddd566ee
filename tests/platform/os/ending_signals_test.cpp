#include "platform/os/ending_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/output_file.h"
#include "platform/os/secret.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

using Names = std::vector<std::string>;

const std::vector<uint8_t> kBlock(4096, 0xA5);

// Each case runs in a forked child (a death test, "fast" style, so that the child works in the
// parent's directory), as the signal ends the process.
class EndingSignalsTest : public ::testing::TestWithParam<int> {
 protected:
  testing::ScratchDirectory dir_{"kelvo-signals"};
  const std::string target_ = dir_.Path("target");
};

TEST_P(EndingSignalsTest, EndAtTheNextWriteRemovesTheTemporaryAndRestoresTheTerminal) {
  const int signal_number = GetParam();
  dir_.Write("target", "the old target");
  EXPECT_EXIT(
      {
        DisableCoreDumps();
        CatchEndingSignals();
        const TerminalRestoredOnEnd restore([this] { dir_.Write("restored", ""); });
        Outcome<OutputFile> out = OutputFile::Create(target_, true);
        if (!out || !out->Write(kBlock)) _exit(1);
        raise(signal_number);  // noted only: the program goes on to its next block
        if (dir_.Entries().size() != 2) _exit(2);
        (void)out->Write(kBlock);
        _exit(3);
      },
      ::testing::KilledBySignal(signal_number), "");
  EXPECT_EQ(dir_.Entries(), (Names{"restored", "target"})) << strsignal(signal_number);
  EXPECT_EQ(dir_.Read("target"), "the old target");
}

TEST_P(EndingSignalsTest, AWaitInAnotherThreadIsWoken) {
  const int signal_number = GetParam();
  EXPECT_EXIT(
      {
        DisableCoreDumps();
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

// Work the end waits for, a file being deleted: on its own thread the signal does not end the
// program, which the work asks to cut itself short; its end ends the program by the signal.
TEST_P(EndingSignalsTest, DeferredWorkEndsBeforeTheProgram) {
  const int signal_number = GetParam();
  EXPECT_EXIT(
      {
        DisableCoreDumps();
        CatchEndingSignals();
        {
          const EndingDeferred deferred;
          raise(signal_number);
          EndIfSignalled();  // not on this thread
          if (EndingSignalNoted()) dir_.Write("cut short", "");
        }
        _exit(2);
      },
      ::testing::KilledBySignal(signal_number), "");
  EXPECT_EQ(dir_.Entries(), Names{"cut short"}) << strsignal(signal_number);
}

// A thread that would end the program meanwhile waits until the deferred work is over.
TEST_P(EndingSignalsTest, AnotherThreadWaitsForDeferredWork) {
  const int signal_number = GetParam();
  EXPECT_EXIT(
      {
        DisableCoreDumps();
        CatchEndingSignals();
        std::optional<EndingDeferred> deferred(std::in_place);
        std::thread ender([signal_number] {
          kill(getpid(), signal_number);
          for (;;) EndIfSignalled();
        });
        while (!EndingSignalNoted()) std::this_thread::yield();
        dir_.Write("finished", "");
        deferred.reset();
        ender.join();
      },
      ::testing::KilledBySignal(signal_number), "");
  EXPECT_EQ(dir_.Entries(), Names{"finished"}) << strsignal(signal_number);
}

// Quit and the CPU limit would dump core, which the programs forbid while a password is held.
INSTANTIATE_TEST_SUITE_P(FromOutside, EndingSignalsTest,
                         ::testing::Values(SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGALRM, SIGUSR1,
                                           SIGXCPU, SIGRTMIN),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == SIGRTMIN ? std::string("RTMIN")
                                                         : std::string(sigabbrev_np(info.param));
                         });

TEST(EndingSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  testing::ScratchDirectory dir{"kelvo-signals"};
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

// A closed pipe and a file-size limit are write errors: the write fails, the run reports it
// and ends by its own exit code, and the temporary goes.
TEST(EndingSignals, BrokenPipeAndFileSizeLimitFailTheWrite) {
  testing::ScratchDirectory dir{"kelvo-signals"};
  EXPECT_EXIT(
      {
        CatchEndingSignals();
        int broken[2];
        if (pipe(broken) != 0) _exit(1);
        close(broken[0]);
        if (write(broken[1], "x", 1) != -1 || errno != EPIPE) _exit(2);
        rlimit small;
        small.rlim_cur = kBlock.size();
        small.rlim_max = RLIM_INFINITY;
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(3);
        Outcome<OutputFile> out = OutputFile::Create(dir.Path("target"), false);
        if (!out || !out->Write(kBlock)) _exit(4);
        const Status over = out->Write(kBlock);
        _exit(!over && over.failure().error_number == EFBIG ? 0 : 5);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.Entries(), Names{});
}

}  // namespace
}  // namespace kelvo
