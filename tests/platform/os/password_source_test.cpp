/*
 * Checks how a password is taken from a file, a descriptor, or a terminal, and what is reported
 * when that fails. Results are turned into one line of text, so table rows and child processes can
 * state success and failure alike. The terminal tests run the question in a forked child on a
 * pseudo-terminal: the parent waits for the prompt, types or sends a signal, waits for the child's
 * end, and then looks at the report, the shown text and the echo setting.
 */
#include "platform/os/password_source.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "tests/platform/platform_test_support.h"
#include "tests/support/scratch_directory.h"

namespace kelvo {
namespace {

// "ok <hex>" or "fail <message>", so a table row states either in one string.
std::string Describe(const Outcome<Secret>& got) {
  return got ? "ok " + Hex(got->view()) : "fail " + got.failure().message;
}

const char kUnmappable[] = "fail password contains a character that code page 437 cannot hold";
const char kTooLong[] = "fail password is longer than 255 characters";
constexpr PasswordQuestion kQuestion{"password", "--password-file, --password-fd or --password-env"};

class PasswordSourceTest : public ::testing::Test {
 protected:
  // The line as a file and through a pipe; both must give the same.
  void ExpectBothSources(const std::string& content, const std::string& expected) {
    const std::string path = dir_.Path("password");
    dir_.Write("password", content);
    EXPECT_EQ(Describe(ReadPasswordFile(path)), expected) << "file: " << Hex(content);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The whole content is written before anyone reads, so it must fit in the pipe's buffer or
    // this call would block. The longest row, 5000 bytes, is well below the usual 64 KiB on Linux.
    ASSERT_EQ(write(ends[1], content.data(), content.size()), static_cast<ssize_t>(content.size()));
    // Without this close a password lacking a newline would never reach the end of input, and the
    // read below would wait forever.
    close(ends[1]);
    EXPECT_EQ(Describe(ReadPasswordFd(ends[0])), expected) << "pipe: " << Hex(content);
    close(ends[0]);
  }

  // The rows are UTF-8 bytes and are decoded by the locale, so it has to be in force while each
  // test runs.
  ScopedUtf8Locale utf8_;
  testing::ScratchDirectory dir_{"kelvo-password"};
};

TEST_F(PasswordSourceTest, FirstLineInCodePage437) {
  // Expected values are code page 437 bytes in hex: the two UTF-8 bytes C3 BC of the u with umlaut
  // become the single byte 81.
  const std::pair<std::string, std::string> cases[] = {
      {"secret\r\nsecond line\n", "ok 73 65 63 72 65 74"},
      {"M\xC3\xBCller\n", "ok 4D 81 6C 6C 65 72"},
      {"no newline", "ok " + Hex("no newline")},
      {"in\rside\n", "ok " + Hex("in\rside")},  // only a CR before the newline goes
      {"", "ok "},
      {"\nsecond", "ok "},
      {"caf\xE2\x82\xAC\n", kUnmappable},  // euro sign
      {"\xC3\n", kUnmappable},             // not valid in the locale
      {std::string(255, 'a') + "\r\n", "ok " + Hex(std::string(255, 'a'))},
      {std::string(256, 'a'), kTooLong},
      {std::string(5000, 'a'), kTooLong},
  };
  for (const auto& [content, expected] : cases) ExpectBothSources(content, expected);

  // The limit counts characters, not input bytes: 255 umlauts pass although they take 510 bytes,
  // and one more is too long.
  std::string umlauts;  // 510 bytes of UTF-8, 255 characters
  for (int i = 0; i < 255; ++i) umlauts += "\xC3\xBC";
  ExpectBothSources(umlauts + "\n", "ok " + Hex(std::string(255, '\x81')));
  ExpectBothSources(umlauts + "\xC3\xBC\n", kTooLong);
}

TEST_F(PasswordSourceTest, DescriptorIsReadOnlyUpToTheNewline) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string input = "pw\r\nrest";
  ASSERT_EQ(write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  close(ends[1]);
  EXPECT_EQ(Describe(ReadPasswordFd(ends[0])), "ok " + Hex("pw"));
  char rest[16];
  // A reader that fetched a larger block would have taken "rest" along with the password, leaving
  // nothing here for the descriptor's next user.
  EXPECT_EQ(std::string(rest, read(ends[0], rest, sizeof rest)), "rest");
  close(ends[0]);
}

TEST_F(PasswordSourceTest, UnreadableSourcesNameThemselves) {
  EXPECT_EQ(
      Describe(ReadPasswordFile(dir_.Path("missing"))),
      "fail cannot open password file '" + dir_.Path("missing") + "': no such file or directory");
  // A directory can be opened for reading on Linux and fails only at the read, hence "cannot read"
  // and not "cannot open".
  EXPECT_EQ(Describe(ReadPasswordFile(dir_.directory())),
            "fail cannot read password file '" + dir_.directory() + "': is a directory");
  // Duplicating and closing at once gives a descriptor number that is known not to be open.
  const int closed = dup(0);
  close(closed);
  EXPECT_EQ(Describe(ReadPasswordFd(closed)), "fail cannot read the password from descriptor " +
                                                  std::to_string(closed) + ": bad file descriptor");
}

TEST_F(PasswordSourceTest, NoTerminalSaysWhatToUseInstead) {
  EXPECT_EXIT(
      {
        if (setsid() < 0) std::_Exit(2);  // a new session has no controlling terminal
        const Outcome<Secret> got = AskPasswordOnTerminal(kQuestion, false);
        fprintf(stderr, "%s\n", Describe(got).c_str());
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0),
      "fail no terminal to ask for the password \\(use --password-file, --password-fd or --password-env\\)");
}

// A child that asks for the password on a pseudo-terminal of its own, which the test types
// into and watches; the terminal the tests run in (if any) is never touched.
class TerminalSession {
 public:
  explicit TerminalSession(bool confirm) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process;
    // the child claims it later. A failure in any step before the fork leaves child_ at -1, which
    // started() reports as false.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    // The parent keeps this end open for the whole session, so the terminal and its modes outlive
    // the child and Echoing() still works after Wait().
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0 || pipe(report_) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(master_);
      close(report_[0]);
      // Only a session leader without a controlling terminal can claim one, so setsid has to come
      // before the ioctl.
      if (setsid() < 0 || ioctl(slave_, TIOCSCTTY, 0) != 0) std::_Exit(2);
      const std::string report = Describe(AskPasswordOnTerminal(kQuestion, confirm));
      std::_Exit(write(report_[1], report.data(), report.size()) < 0 ? 3 : 0);
    }
    // Report() reads to the end of the pipe, which comes only when every write end is closed, this
    // copy included. The -1 keeps the destructor from closing the number a second time.
    close(report_[1]);
    report_[1] = -1;
  }

  ~TerminalSession() {
    // A test that stopped early may leave the child sitting at its prompt. After Wait() child_ is
    // -1, so no signal goes to a process id that is already reaped.
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    for (int fd : {master_, slave_, report_[0], report_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  bool started() const { return child_ > 0; }
  pid_t child() const { return child_; }

  // Reads what the terminal shows until `text` has appeared; false when it does not come.
  bool WaitFor(std::string_view text) {
    // Searches everything shown so far, not only new text. "password: " is also part of "repeat
    // password: ", so a wait for the second prompt has to name the longer text.
    while (shown_.find(text) == std::string::npos) {
      if (!ReadShown(10000)) return false;  // a generous bound, only so a fault cannot hang
    }
    return true;
  }

  void Type(std::string_view keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // The modes belong to the terminal and not to a process, so the parent sees through its own
  // descriptor what the child has set.
  bool Echoing() const {
    termios mode{};
    tcgetattr(slave_, &mode);
    return (mode.c_lflag & ECHO) != 0;
  }

  // Waits for the child to end and returns its wait status.
  int Wait() {
    int status = 0;
    waitpid(std::exchange(child_, -1), &status, 0);
    // Collects, without waiting, what the child wrote before it ended, so that shown() is complete
    // for an exact comparison.
    while (ReadShown(0)) {
    }
    return status;
  }

  // Blocks until the child has closed its end of the pipe, so it is called after Wait(). What it
  // reads is gone from the pipe, and a second call would return nothing.
  std::string Report() {
    std::string report;
    char buffer[512];
    for (ssize_t got; (got = read(report_[0], buffer, sizeof buffer)) > 0;) {
      report.append(buffer, static_cast<size_t>(got));
    }
    return report;
  }

  const std::string& shown() const { return shown_; }

 private:
  bool ReadShown(int timeout_ms) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return false;
    char buffer[256];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return false;
    shown_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  int report_[2] = {-1, -1};
  pid_t child_ = -1;
  std::string shown_;
};

TEST_F(PasswordSourceTest, TerminalEntryIsHiddenAndModeRestored) {
  TerminalSession session(false);
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitFor("password: ")) << session.shown();
  // The prompt must appear only once the echo is off. Keys typed in answer to it could otherwise
  // show on the screen.
  EXPECT_FALSE(session.Echoing());
  session.Type("M\xC3\xBCller\n");
  const int status = session.Wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(session.Report(), "ok 4D 81 6C 6C 65 72");
  // The terminal turns the newline written to it into "\r\n" on output.
  EXPECT_EQ(session.shown(), "password: \r\n");  // nothing typed shows, the Enter does
  EXPECT_TRUE(session.Echoing());
}

TEST_F(PasswordSourceTest, TerminalConfirmation) {
  const struct {
    const char* second;
    std::string expected;
  } cases[] = {
      {"same\n", "ok " + Hex("same")},
      {"other\n", "fail passwords do not match"},
  };
  for (const auto& c : cases) {
    TerminalSession session(true);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("password: ")) << session.shown();
    session.Type("same\n");
    ASSERT_TRUE(session.WaitFor("repeat password: ")) << session.shown();
    EXPECT_FALSE(session.Echoing());
    session.Type(c.second);
    session.Wait();
    EXPECT_EQ(session.Report(), c.expected) << c.second;
    EXPECT_TRUE(session.Echoing());
  }
}

TEST_F(PasswordSourceTest, SignalDuringEntryRestoresTerminalThenEnds) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    TerminalSession session(false);
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.WaitFor("password: ")) << session.shown();
    ASSERT_FALSE(session.Echoing());
    kill(session.child(), signal_number);
    const int status = session.Wait();
    // The child must die of the signal itself, not exit with a status of its own, so that its
    // parent can see what ended it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << strsignal(signal_number) << ": status " << status;
    // With the child gone nothing else would turn the echo back on, so it must have done so before
    // ending.
    EXPECT_TRUE(session.Echoing()) << strsignal(signal_number);
  }
}

}  // namespace
}  // namespace kelvo
