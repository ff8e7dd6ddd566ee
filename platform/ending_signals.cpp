/*
 * Turns SIGHUP, SIGINT and SIGTERM into an orderly end in two steps. The handler only notes the
 * signal and writes a byte to a pipe; ordinary code then calls EndIfSignalled, which deletes the
 * recorded temporaries, restores the terminal and dies of the same signal. AwaitDescriptor polls
 * that pipe beside the caller's descriptor, so a signal also ends a wait.
 */
#include "platform/ending_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <set>
#include <stdexcept>

namespace kelvo {
namespace {

constexpr std::array kEndingSignals = {SIGHUP, SIGINT, SIGTERM};

volatile sig_atomic_t noted_signal = 0;
int wake_pipe[2] = {-1, -1};

void NoteSignal(int signal_number) {
  const int saved_errno = errno;
  // The first signal is kept; a later one does not change what the process dies of.
  if (noted_signal == 0) noted_signal = signal_number;
  // The pipe is non-blocking, so a full one cannot hang the handler. The byte is never read, which
  // keeps the pipe readable for every later poll.
  if (wake_pipe[1] >= 0) (void)!write(wake_pipe[1], "", 1);
  errno = saved_errno;
}

// What the end undoes. The mutex is held for good once the end has begun, so no temporary is
// made, and none is left behind, by another thread while the process goes.
struct EndState {
  std::mutex mutex;
  std::set<std::string> temporaries;
  std::function<void()> restore_terminal;
};

EndState& State() {
  static EndState state;
  return state;
}

// Raises the signal again under its default action, so the parent sees a death by signal and not a
// plain exit code.
[[noreturn]] void DieOf(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

}  // namespace

void CatchEndingSignals() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  sigemptyset(&note.sa_mask);
  for (int signal_number : kEndingSignals) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    // A signal ignored from the start, as under nohup, stays ignored.
    if (previous.sa_handler != SIG_IGN) sigaction(signal_number, &note, nullptr);
  }
}

void EndIfSignalled() {
  const int signal_number = noted_signal;
  if (signal_number == 0) return;
  EndState& state = State();
  state.mutex.lock();  // never unlocked
  for (const std::string& path : state.temporaries) unlink(path.c_str());
  if (state.restore_terminal) state.restore_terminal();
  DieOf(signal_number);
}

void AwaitDescriptor(int fd, short events) {
  for (;;) {
    EndIfSignalled();
    // A signal landing just before poll has already filled the pipe, so poll returns at once. Poll
    // skips a descriptor of -1.
    pollfd waits[2] = {{fd, events, 0}, {wake_pipe[0], POLLIN, 0}};
    if (poll(waits, 2, -1) < 0 && errno == EINTR) continue;
    EndIfSignalled();
    return;  // ready, or an error the caller's own call will report
  }
}

int CreateTemporaryFile(std::string& path_template) {
  EndState& state = State();
  const std::lock_guard lock(state.mutex);
  // mkostemp writes the real name into the template. Creating and recording under one lock keeps
  // the end from coming between them.
  const int fd = mkostemp(path_template.data(), O_CLOEXEC);
  if (fd >= 0) state.temporaries.insert(path_template);
  return fd;
}

void ForgetTemporaryFile(const std::string& path) {
  EndState& state = State();
  const std::lock_guard lock(state.mutex);
  state.temporaries.erase(path);
}

TerminalRestoredOnEnd::TerminalRestoredOnEnd(std::function<void()> restore) {
  EndState& state = State();
  const std::lock_guard lock(state.mutex);
  if (state.restore_terminal) throw std::logic_error("one terminal to restore at a time");
  state.restore_terminal = std::move(restore);
}

TerminalRestoredOnEnd::~TerminalRestoredOnEnd() {
  EndState& state = State();
  const std::lock_guard lock(state.mutex);
  state.restore_terminal = nullptr;
}

}  // namespace kelvo
