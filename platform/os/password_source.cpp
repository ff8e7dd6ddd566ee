#include "platform/os/password_source.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "platform/os/code_page.h"
#include "platform/os/ending_signals.h"
#include "platform/os/system_failure.h"
#include "platform/os/unique_fd.h"

namespace kelvo {
namespace {

constexpr size_t kMaxPasswordLength = 255;

// Raw bytes kept of one line: the longest password in any multibyte encoding, and a CR.
constexpr size_t kMaxLineBytes = 4 * kMaxPasswordLength + 1;

Failure TooLong() { return Failure{"password is longer than 255 characters"}; }

// One line of raw input, cleared when it goes.
struct RawLine {
  std::array<char, kMaxLineBytes + 1> bytes;  // one byte more than allowed tells "too long"
  size_t size = 0;

  ~RawLine() { explicit_bzero(bytes.data(), bytes.size()); }
  bool overlong() const { return size > kMaxLineBytes; }
};

// Reads up to the first newline or the end of input, one byte at a time so that nothing after
// the newline is consumed, and stops early once the line is too long. Returns errno or 0. The
// wait for a byte from a pipe or FIFO that never comes ends when an ending signal does.
int ReadLine(int fd, RawLine& line) {
  while (line.size < line.bytes.size()) {
    AwaitDescriptor(fd, POLLIN);
    char& next = line.bytes[line.size];
    const ssize_t got = read(fd, &next, 1);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    if (next == '\n') {
      next = '\0';
      break;
    }
    ++line.size;
  }
  return 0;
}

Outcome<Secret> ToSecret(const RawLine& line) {
  if (line.overlong()) return TooLong();
  std::string_view text(line.bytes.data(), line.size);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  std::optional<std::string> cp437 = LocaleToCp437(text);
  if (!cp437) return Failure{"password contains a character that code page 437 cannot hold"};
  if (cp437->size() > kMaxPasswordLength) {
    Scrub(*cp437);
    return TooLong();
  }
  return Secret(std::move(*cp437));
}

// What the signal handlers need to put the terminal back, or to hide the entry again: one
// hidden entry at a time.
volatile sig_atomic_t hidden_terminal = -1;
termios saved_mode;
termios hidden_mode;
std::string_view hidden_prompt;  // set before hidden_terminal, cleared after

void RestoreAndReraise(int signal_number) {
  if (hidden_terminal >= 0) tcsetattr(hidden_terminal, TCSANOW, &saved_mode);
  signal(signal_number, SIG_DFL);
  raise(signal_number);  // delivered with the default action as soon as this handler returns
}

// After Ctrl-Z and fg the shell has given the terminal its own mode, echo on: echo goes off
// again, and the prompt, which the shell's lines have pushed away, comes back. Only the
// foreground may set the mode; continued in the background, it is set at the next fg.
void HideAgain(int) {
  const int saved_errno = errno;
  const int fd = hidden_terminal;
  if (fd >= 0 && tcgetpgrp(fd) == getpgrp() && tcsetattr(fd, TCSANOW, &hidden_mode) == 0) {
    (void)!write(fd, hidden_prompt.data(), hidden_prompt.size());
  }
  errno = saved_errno;
}

// Echo off on the terminal for the life of the object. Signals that would end the program
// restore the mode first; signals that were ignored stay ignored.
class HiddenEntry {
 public:
  // `prompt` must outlive the object.
  HiddenEntry(int fd, std::string_view prompt) : fd_(fd), prompt_(prompt) {}
  HiddenEntry(const HiddenEntry&) = delete;
  HiddenEntry& operator=(const HiddenEntry&) = delete;

  // False when fd is no terminal.
  bool Begin() {
    if (tcgetattr(fd_, &saved_mode) != 0) return false;
    hidden_mode = saved_mode;
    hidden_mode.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL);
    hidden_mode.c_lflag |= ICANON;  // a line, even if the caller left the terminal raw
    hidden_mode.c_iflag |= ICRNL;
    hidden_prompt = prompt_;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the handler sees the prompt first
    hidden_terminal = fd_;
    for (int signal_number : EndingSignals()) {
      if (Save(signal_number).sa_handler != SIG_IGN) Handle(signal_number, RestoreAndReraise, 0);
    }
    Save(SIGCONT);
    Handle(SIGCONT, HideAgain, SA_RESTART);
    tcsetattr(fd_, TCSAFLUSH, &hidden_mode);
    active_ = true;
    return true;
  }

  ~HiddenEntry() {
    if (!active_) return;
    // TCSAFLUSH also drops the rest of an overlong line, so it never reaches the shell.
    tcsetattr(fd_, TCSAFLUSH, &saved_mode);
    hidden_terminal = -1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    hidden_prompt = {};
    for (const auto& [signal_number, previous] : previous_) {
      sigaction(signal_number, &previous, nullptr);
    }
  }

 private:
  const struct sigaction& Save(int signal_number) {
    previous_.push_back({signal_number, {}});
    sigaction(signal_number, nullptr, &previous_.back().second);
    return previous_.back().second;
  }
  static void Handle(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
  }

  int fd_;
  std::string_view prompt_;
  bool active_ = false;
  std::vector<std::pair<int, struct sigaction>> previous_;  // signal, its handler before
};

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

Failure NoTerminal(const PasswordQuestion& question) {
  return Failure{"no terminal to ask for the " + std::string(question.name) + " (use " +
                 std::string(question.instead) + ")"};
}

Outcome<Secret> AskOnce(int terminal, const PasswordQuestion& question, std::string_view prompt) {
  RawLine line;
  int error;
  {
    HiddenEntry hidden(terminal, prompt);
    if (!hidden.Begin()) return NoTerminal(question);
    error = WriteAll(terminal, prompt);
    if (error == 0) error = ReadLine(terminal, line);
  }
  WriteAll(terminal, "\n");  // the user's Enter was not echoed
  if (error != 0) return SystemFailure("cannot read the password from the terminal", error);
  return ToSecret(line);
}

}  // namespace

Outcome<Secret> ReadPasswordFd(int fd) {
  RawLine line;
  if (const int error = ReadLine(fd, line)) {
    return SystemFailure("cannot read the password from descriptor " + std::to_string(fd), error);
  }
  return ToSecret(line);
}

Outcome<Secret> ReadPasswordFile(const std::string& path) {
  // Non-blocking, so that the wait for a FIFO's writer is the read's, which a signal ends.
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!fd) return SystemFailure("cannot open password file " + Quoted(path), errno);
  RawLine line;
  const int error = ReadLine(fd.get(), line);
  if (error != 0) return SystemFailure("cannot read password file " + Quoted(path), error);
  return ToSecret(line);
}

Outcome<Secret> TakePasswordFromEnvironment(const std::string& variable) {
  char* value = getenv(variable.c_str());
  if (value == nullptr) return Failure{"the environment variable " + variable + " is not set"};
  RawLine line;
  const size_t length = strlen(value);
  const size_t end = std::min(std::string_view(value, length).find('\n'), length);
  line.size = std::min(end, line.bytes.size());
  memcpy(line.bytes.data(), value, line.size);
  explicit_bzero(value, length);
  unsetenv(variable.c_str());
  return ToSecret(line);
}

Outcome<Secret> AskPasswordOnTerminal(const PasswordQuestion& question, bool confirm) {
  const UniqueFd terminal(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal) return NoTerminal(question);
  const std::string prompt = std::string(question.name) + ": ";
  Outcome<Secret> first = AskOnce(terminal.get(), question, prompt);
  if (!first || !confirm || first->empty()) return first;
  Outcome<Secret> second = AskOnce(terminal.get(), question, "repeat " + prompt);
  if (!second) return second;
  if (first->view() != second->view()) return Failure{"passwords do not match"};
  return first;
}

}  // namespace kelvo
