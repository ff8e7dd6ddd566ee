#include "platform/os/ending_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kelvo {
namespace {

// Signals whose default action ends the process and that come from outside it (a user, a
// timer, a limit), not from a fault in the program itself; the real-time ones come on top.
constexpr std::array kEndingSignals = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGALRM, SIGUSR1,
                                       SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGPWR};

// Signals that stand for a failed write: caught by a handler that does nothing, the write
// itself fails with EPIPE or EFBIG and the run ends with its message. Unlike SIG_IGN, a handler
// does not pass on to the programs we start.
constexpr std::array kWriteErrorSignals = {SIGPIPE, SIGXFSZ};

volatile sig_atomic_t noted_signal = 0;
int wake_pipe[2] = {-1, -1};

void IgnoreSignal(int) {}

void NoteSignal(int signal_number) {
  const int saved_errno = errno;
  if (noted_signal == 0) noted_signal = signal_number;
  if (wake_pipe[1] >= 0) (void)!write(wake_pipe[1], "", 1);
  errno = saved_errno;
}

// What the end undoes. Both locks are held for good once the end has begun, so no temporary
// is made, and none is left behind, by another thread while the process goes. Temporaries are
// made under the shared hold alone, so that runs in parallel create their files in parallel;
// the end's exclusive hold is preferred, so that a stream of them cannot keep it waiting.
struct EndState {
  pthread_rwlock_t creating = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;
  std::mutex mutex;
  std::set<std::pair<int, std::string>> temporaries;  // directory descriptor, name
  std::function<void()> restore_terminal;
};

EndState& State() {
  static EndState state;
  return state;
}

// The work the end waits for (EndingDeferred). Once the end has begun, none starts any more.
struct Deferrals {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
  bool closed = false;
};

Deferrals& TheDeferrals() {
  static Deferrals deferrals;
  return deferrals;
}

thread_local int deferred_here = 0;  // the EndingDeferred alive on this thread

// Returns once no deferred work runs, and lets none start after it.
void AwaitDeferredWork() {
  Deferrals& deferrals = TheDeferrals();
  std::unique_lock lock(deferrals.mutex);
  deferrals.ended.wait(lock, [&] { return deferrals.running == 0; });
  deferrals.closed = true;
}

class SharedHold {
 public:
  explicit SharedHold(pthread_rwlock_t& lock) : lock_(lock) { pthread_rwlock_rdlock(&lock_); }
  ~SharedHold() { pthread_rwlock_unlock(&lock_); }
  SharedHold(const SharedHold&) = delete;
  SharedHold& operator=(const SharedHold&) = delete;

 private:
  pthread_rwlock_t& lock_;
};

[[noreturn]] void DieOf(int signal_number) {
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

// A signal the program was started with ignored stays ignored, and one a tool (a profiler, a
// preloaded library) already handles stays theirs.
void CatchIfDefault(int signal_number, const struct sigaction& action) {
  struct sigaction previous {};
  if (sigaction(signal_number, nullptr, &previous) != 0) return;
  const bool handled = (previous.sa_flags & SA_SIGINFO) || previous.sa_handler != SIG_DFL;
  if (!handled) sigaction(signal_number, &action, nullptr);
}

}  // namespace

void CatchEndingSignals() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  sigemptyset(&note.sa_mask);
  for (int signal_number : EndingSignals()) CatchIfDefault(signal_number, note);
  struct sigaction write_error {};
  write_error.sa_handler = IgnoreSignal;
  write_error.sa_flags = SA_RESTART;
  sigemptyset(&write_error.sa_mask);
  for (int signal_number : kWriteErrorSignals) CatchIfDefault(signal_number, write_error);
}

const std::vector<int>& EndingSignals() {
  static const std::vector<int> signals = [] {
    std::vector<int> all(kEndingSignals.begin(), kEndingSignals.end());
    for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) all.push_back(real_time);
    return all;
  }();
  return signals;
}

void EndIfSignalled() {
  const int signal_number = noted_signal;
  if (signal_number == 0 || deferred_here > 0) return;
  AwaitDeferredWork();
  EndState& state = State();
  pthread_rwlock_wrlock(&state.creating);  // never unlocked, as the mutex
  state.mutex.lock();
  for (const auto& [directory_fd, name] : state.temporaries) {
    unlinkat(directory_fd, name.c_str(), 0);
  }
  if (state.restore_terminal) state.restore_terminal();
  DieOf(signal_number);
}

void EndAsInterrupted() {
  struct sigaction current {};
  if (sigaction(SIGINT, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  NoteSignal(SIGINT);
  EndIfSignalled();
}

int ExitCodeUnlessSignalled(int exit_code) {
  fflush(nullptr);
  EndIfSignalled();
  return exit_code;
}

bool EndingSignalNoted() { return noted_signal != 0; }

EndingDeferred::EndingDeferred() {
  Deferrals& deferrals = TheDeferrals();
  std::unique_lock lock(deferrals.mutex);
  if (deferrals.closed) {
    lock.unlock();
    EndIfSignalled();  // does not return: the end has begun on another thread
  }
  ++deferrals.running;
  ++deferred_here;
}

EndingDeferred::~EndingDeferred() {
  Deferrals& deferrals = TheDeferrals();
  {
    const std::lock_guard lock(deferrals.mutex);
    --deferrals.running;
  }
  deferrals.ended.notify_all();
  --deferred_here;
  EndIfSignalled();
}

void AwaitDescriptor(int fd, short events) {
  for (;;) {
    EndIfSignalled();
    pollfd waits[2] = {{fd, events, 0}, {wake_pipe[0], POLLIN, 0}};
    if (poll(waits, 2, -1) < 0 && errno == EINTR) continue;
    EndIfSignalled();
    return;  // ready, or an error the caller's own call will report
  }
}

int CreateTemporaryFile(int directory_fd, std::string& name_template) {
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const size_t suffix = name_template.size() - 6;
  EndState& state = State();
  const SharedHold creating(state.creating);
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint8_t random[6];
    if (getrandom(random, sizeof random, 0) != sizeof random) return -1;
    for (size_t i = 0; i < 6; ++i) name_template[suffix + i] = kLetters[random[i] % 62];
    const int fd = openat(directory_fd, name_template.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      const std::lock_guard lock(state.mutex);
      state.temporaries.insert({directory_fd, name_template});
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;  // errno is EEXIST
}

void ForgetTemporaryFile(int directory_fd, const std::string& name) {
  EndState& state = State();
  const std::lock_guard lock(state.mutex);
  state.temporaries.erase({directory_fd, name});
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
