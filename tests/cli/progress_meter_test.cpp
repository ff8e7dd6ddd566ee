// kelvo's progress bar: its line at every width, the time left it shows, and when it is drawn.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "cli/progress_line.h"
#include "cli/progress_terminal.h"
#include "cli/throughput_estimate.h"

namespace kelvo {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;

TEST(ProgressLine, FillsTheWidthOneColumnShort) {
  struct Case {
    int columns;
    uint64_t done;
    std::optional<double> seconds_left;
    std::string numbers;  // what follows the bar
  };
  const std::vector<Case> cases = {
      {80, 512 * kMiB, 9.4, "512.0 MiB of 1.0 GiB, 100.0 MiB/s, 0:09 left"},
      {200, 512 * kMiB, 3725, "512.0 MiB of 1.0 GiB, 100.0 MiB/s, 1:02:05 left"},
      {60, 0, std::nullopt, "0 B of 1.0 GiB, 100.0 MiB/s"},
      // All of it read: what is left is the flush to disk, whatever the estimate says; more
      // than the total (a wipe's passes) shows as all of it.
      {80, 1024 * kMiB, 1.2, "1.0 GiB of 1.0 GiB, 100.0 MiB/s, writing to disk"},
      {80, 2048 * kMiB, 0, "1.0 GiB of 1.0 GiB, 100.0 MiB/s, writing to disk"},
  };
  for (const Case& c : cases) {
    const std::string line =
        ProgressLine(c.columns, c.done, 1024 * kMiB, 100.0 * kMiB, c.seconds_left);
    SCOPED_TRACE(line);
    EXPECT_EQ(line.size(), static_cast<size_t>(c.columns - 1));
    EXPECT_TRUE(line.ends_with("] " + c.numbers));
    const size_t bar = line.size() - c.numbers.size() - 3;
    const size_t filled = static_cast<size_t>(std::count(line.begin(), line.end(), '#'));
    const double share =
        static_cast<double>(std::min<uint64_t>(c.done, 1024 * kMiB)) / (1024 * kMiB);
    EXPECT_EQ(filled, static_cast<size_t>(static_cast<double>(bar) * share));
    EXPECT_EQ(line.find_first_not_of("#.", 1), bar + 1);
  }
}

TEST(ProgressLine, TooNarrowForABarGivesTheNumbersCutToFit) {
  const std::string numbers = "5.0 MiB of 8.0 MiB, 1.0 MiB/s, 0:03 left";
  for (int columns : {53, 41, 20, 1, 0}) {
    const std::string line = ProgressLine(columns, 5 * kMiB, 8 * kMiB, 1.0 * kMiB, 3);
    EXPECT_EQ(line, numbers.substr(0, static_cast<size_t>(std::max(columns - 1, 0)))) << columns;
  }
  EXPECT_EQ(ProgressLine(54, 5 * kMiB, 8 * kMiB, 1.0 * kMiB, 3).front(), '[');
}

// Samples every 0.2 s, as the bar is drawn.
constexpr double kStep = 0.2;

TEST(ThroughputEstimate, CountsDownSteadilyAtASteadyRate) {
  ThroughputEstimate estimate(1000 * kMiB);
  double previous = 0;
  for (int i = 5; i <= 45; ++i) {
    estimate.Add(i * kStep, static_cast<uint64_t>(i * kStep * 100 * kMiB));
    const double left = *estimate.SecondsLeft();
    if (i > 5) {
      EXPECT_NEAR(previous - left, kStep, 1e-6) << i;
    }
    previous = left;
  }
  EXPECT_NEAR(previous, 1.0, 1e-6);
}

TEST(ThroughputEstimate, ASlowMomentMovesTheTimeLeftALittle) {
  ThroughputEstimate estimate(2000 * kMiB);
  double t = 0;
  uint64_t done = 0;
  for (; t < 10; t += kStep) estimate.Add(t + kStep, done += 20 * kMiB);  // 100 MiB/s
  const double before = *estimate.SecondsLeft();
  // A second with nothing done (a flush): the rate of that second alone would say "never".
  for (int i = 0; i < 5; ++i) estimate.Add(t += kStep, done);
  const double after = *estimate.SecondsLeft();
  EXPECT_GT(after, before - 1.0);  // the second passed, and counts against the estimate
  EXPECT_LT(after, before * 1.1);
}

// A wipe credits each pass's bytes when the pass is done: after enciphering 1 GiB at 512 MiB/s,
// 1 GiB every 2 s. The rate of the last moment swings between nothing and everything; the
// time left still counts down, rising by no more than a moment's worth.
TEST(ThroughputEstimate, WorkCreditedInStepsCountsDownWithoutASawTooth) {
  const uint64_t total = 8 * 1024 * kMiB;
  ThroughputEstimate estimate(total);
  std::vector<double> left;
  for (int i = 5; i <= 80; ++i) {
    const double t = i * kStep;
    const uint64_t done = t < 2 ? static_cast<uint64_t>(t * 512 * kMiB)
                                : 1024 * kMiB * (1 + static_cast<uint64_t>((t - 2) / 2));
    estimate.Add(t, std::min(total, done));
    left.push_back(*estimate.SecondsLeft());
  }
  const size_t cycle = 10;  // samples in 2 s
  for (size_t i = 1; i < left.size(); ++i) {
    EXPECT_LT(left[i] - left[i - 1], kStep) << "sample " << i;
    // Once a whole step has been seen, each cycle ends with less left than it began.
    if (i >= 2 * cycle) {
      EXPECT_LT(left[i], left[i - cycle]) << "sample " << i;
    }
  }
}

TEST(ThroughputEstimate, FollowsALastingChangeWithinSeconds) {
  const uint64_t total = 4000 * kMiB;
  ThroughputEstimate estimate(total);
  double t = 0;
  uint64_t done = 0;
  for (; t < 10; t += kStep) estimate.Add(t + kStep, done += 20 * kMiB);
  for (int i = 0; i < 100; ++i) estimate.Add(t += kStep, done += 10 * kMiB);  // 50 MiB/s, 20 s
  EXPECT_NEAR(estimate.BytesPerSecond() / kMiB, 50, 50 * 0.05);
  const double at_that_rate = static_cast<double>(total - done) / (50 * kMiB);
  EXPECT_NEAR(*estimate.SecondsLeft(), at_that_rate, at_that_rate * 0.1);
}

TEST(ThroughputEstimate, NothingToSayBeforeAnythingMoved) {
  ThroughputEstimate estimate(kMiB);
  EXPECT_EQ(estimate.SecondsLeft(), std::nullopt);
  estimate.Add(1.0, 0);
  EXPECT_EQ(estimate.SecondsLeft(), std::nullopt);
  estimate.Add(1.2, kMiB / 2);
  EXPECT_TRUE(estimate.SecondsLeft().has_value());
}

// TERM as given for the scope; nullptr unsets it.
class TermSetTo {
 public:
  explicit TermSetTo(const char* term) {
    if (const char* old = std::getenv("TERM")) saved_ = old;
    term ? setenv("TERM", term, 1) : unsetenv("TERM");
  }
  ~TermSetTo() { saved_ ? setenv("TERM", saved_->c_str(), 1) : unsetenv("TERM"); }

 private:
  std::optional<std::string> saved_;
};

TEST(ProgressTerminal, ATerminalThatCanRedrawALine) {
  int controller = -1, terminal = -1;
  winsize size{};
  size.ws_col = 132;
  size.ws_row = 40;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, &size), 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  struct Case {
    const char* term;
    int fd;
    bool wanted;
  };
  for (const Case& c : {Case{"xterm-256color", terminal, true}, Case{"dumb", terminal, false},
                        Case{"", terminal, false}, Case{nullptr, terminal, false},
                        Case{"xterm", pipe_ends[1], false}}) {
    const TermSetTo term(c.term);
    EXPECT_EQ(ProgressTerminal(c.fd), c.wanted) << (c.term ? c.term : "(unset)") << " fd " << c.fd;
  }
  EXPECT_EQ(TerminalColumns(terminal), 132);
  size.ws_col = 90;
  ASSERT_EQ(ioctl(controller, TIOCSWINSZ, &size), 0);
  EXPECT_EQ(TerminalColumns(terminal), 90);  // a resize is seen at once
  EXPECT_EQ(TerminalColumns(pipe_ends[1]), 80);
  for (int fd : {controller, terminal, pipe_ends[0], pipe_ends[1]}) close(fd);
}

}  // namespace
}  // namespace kelvo
