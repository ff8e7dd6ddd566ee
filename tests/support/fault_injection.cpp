// Preloaded into a program by the fault tests (LD_PRELOAD) to make its file I/O fail, or stall,
// at a chosen byte. Only regular files count, not the kernel's under /proc and /sys, and only
// descriptors above the standard streams, which a test may redirect to files of its own;
// terminals, pipes and sockets pass untouched.
//
//   KELVO_FAULT_WRITE_LIMIT=N   write/pwrite fail once N bytes have been written; a write that
//                               crosses N is cut short there, as on a disk that fills up
//   KELVO_FAULT_WRITE_ERRNO=E   ... with E (ENOSPC unless given; EIO, EDQUOT or EFBIG)
//   KELVO_FAULT_READ_LIMIT=N    read/pread fail with EIO once N bytes have been read
//   KELVO_FAULT_READ_END=1      ... or instead end there, returning 0 as a network or FUSE file
//                               system may before the size fstat gave
//   KELVO_FAULT_FSYNC_ERRNO=E   fsync fails with E (the flush before a rename)
//   KELVO_FAULT_DIRECTORY_FSYNC_ERRNO=E  fsync of a directory fails with E (after a rename)
//   KELVO_FAULT_STALL_AFTER=N   once N bytes have been written, a write blocks until a signal
//                               arrives with a handler installed, then fails with EINTR; a
//                               write tried again blocks again
//   KELVO_FAULT_STALL_MARKER=P  created, holding the process id, when a write first stalls
//   KELVO_FAULT_STALL_UNTIL_KEY=1  the stalled write goes on instead once a key waits on the
//                               standard input (a terminal), unread; so do all later writes
//   KELVO_FAULT_STALL_UNTIL_UNMARKED=1  ... or once the test has removed the marker
//   KELVO_FAULT_UNREADABLE_DIRECTORY=NAME  a directory whose last name is NAME cannot be
//                               opened for reading its entries or for its fsync (EACCES), as
//                               one of mode 0300 is, even to root
//   KELVO_FAULT_STALL_FILE=TEXT only writes to a file whose path holds TEXT are counted, for
//                               the write limit and the stall alike
//   KELVO_FAULT_WOKEN_MARKER=P  created when a signal ends a stalled write
//   KELVO_FAULT_PWRITE_EXTEND_ERRNO=E  a pwrite that would make its file longer fails with E
//                               (ENOSPC ...), writing nothing, as on a disk too full for one
//                               more block, where the blocks a file has can still be rewritten
//   KELVO_FAULT_DIRECTORY_FSYNC_SKIP=N  the first N fsyncs of a directory succeed, the later
//                               ones fail with KELVO_FAULT_DIRECTORY_FSYNC_ERRNO
//   KELVO_FAULT_STALL_AFTER_CALL=NAME  once the first call of NAME (pwrite of a regular file,
//                               ftruncate, renameat, renameat2, unlinkat) has returned, its
//                               caller creates KELVO_FAULT_CALL_MARKER (holding the process id)
//                               and waits until the test has removed it; signals do not end
//                               this wait
//   KELVO_FAULT_TRACE=P         each rename, unlink and truncation, and each fsync of a
//                               directory, is appended to P as a line: "renameat2 FROM TO",
//                               "unlinkat NAME", "ftruncate", "fsync directory"
//
// A signal sent to the process may run its handler on another thread than the stalled one
// (kelvo writes on a worker), so from the first stall on the program's handlers are wrapped:
// each run of one, on any thread, also wakes the stalled writer.
// The programs are built with FORTIFY, which turns a read into a buffer of known size into
// __read_chk and an openat with flags known only at run time into __openat_2: those are caught
// too (fault_injection_coverage.sh checks that nothing the programs import slips past).

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace {

int ErrnoNamed(const char* variable, int otherwise) {
  const char* name = getenv(variable);
  if (name == nullptr) return otherwise;
  const struct {
    const char* name;
    int value;
  } known[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EDQUOT", EDQUOT},
               {"EFBIG", EFBIG},   {"EROFS", EROFS}, {"EPERM", EPERM}};
  for (const auto& entry : known) {
    if (strcmp(name, entry.name) == 0) return entry.value;
  }
  fprintf(stderr, "fault_injection: %s=%s is not an errno this shim knows\n", variable, name);
  abort();
}

std::optional<uint64_t> CountNamed(const char* variable) {
  const char* text = getenv(variable);
  if (text == nullptr) return std::nullopt;
  return strtoull(text, nullptr, 10);
}

struct Faults {
  std::optional<uint64_t> write_limit = CountNamed("KELVO_FAULT_WRITE_LIMIT");
  int write_errno = ErrnoNamed("KELVO_FAULT_WRITE_ERRNO", ENOSPC);
  std::optional<uint64_t> read_limit = CountNamed("KELVO_FAULT_READ_LIMIT");
  const bool read_ends = getenv("KELVO_FAULT_READ_END") != nullptr;
  int fsync_errno = ErrnoNamed("KELVO_FAULT_FSYNC_ERRNO", 0);
  int directory_fsync_errno = ErrnoNamed("KELVO_FAULT_DIRECTORY_FSYNC_ERRNO", 0);
  std::optional<uint64_t> stall_after = CountNamed("KELVO_FAULT_STALL_AFTER");
  const char* stall_marker = getenv("KELVO_FAULT_STALL_MARKER");
  const bool stall_until_key = getenv("KELVO_FAULT_STALL_UNTIL_KEY") != nullptr;
  const bool stall_until_unmarked = getenv("KELVO_FAULT_STALL_UNTIL_UNMARKED") != nullptr;
  const char* unreadable_directory = getenv("KELVO_FAULT_UNREADABLE_DIRECTORY");
  const char* stall_file = getenv("KELVO_FAULT_STALL_FILE");
  const char* woken_marker = getenv("KELVO_FAULT_WOKEN_MARKER");
  int pwrite_extend_errno = ErrnoNamed("KELVO_FAULT_PWRITE_EXTEND_ERRNO", 0);
  uint64_t directory_fsync_skip = CountNamed("KELVO_FAULT_DIRECTORY_FSYNC_SKIP").value_or(0);
  const char* stalled_call = getenv("KELVO_FAULT_STALL_AFTER_CALL");
  const char* call_marker = getenv("KELVO_FAULT_CALL_MARKER");
  const char* trace = getenv("KELVO_FAULT_TRACE");
  std::atomic<bool> stall_over{false};
  std::atomic<bool> call_stalled{false};
  std::atomic<uint64_t> directory_fsyncs{0};
  std::atomic<uint64_t> written{0};
  std::atomic<uint64_t> read{0};
};

Faults& TheFaults() {
  static Faults faults;
  return faults;
}

// The programs read the kernel's files for the CPUs they may use: that is not the file I/O a
// test means to fail.
bool OnKernelFileSystem(int fd) {
  struct statfs system;
  if (fstatfs(fd, &system) != 0) return false;
  switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

bool Counted(int fd) {
  struct stat info;
  return fd > STDERR_FILENO && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
         !OnKernelFileSystem(fd);
}

// The path a descriptor was opened by, as the kernel has it; "" when it cannot tell.
std::string PathOf(int fd) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = readlink(link.c_str(), path, sizeof path);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : "";
}

bool CountedWrite(int fd) {
  const char* only = TheFaults().stall_file;
  return Counted(fd) && (only == nullptr || PathOf(fd).find(only) != std::string::npos);
}

// A file the test polls for, holding the process id.
void WriteMarker(const char* marker) {
  const int fd = open(marker, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) abort();
  const std::string pid = std::to_string(getpid()) + "\n";
  (void)!syscall(SYS_write, fd, pid.data(), pid.size());
  close(fd);
}

void Trace(const std::string& line) {
  const char* trace = TheFaults().trace;
  if (trace == nullptr) return;
  const int fd = open(trace, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) abort();
  const std::string text = line + "\n";
  (void)!syscall(SYS_write, fd, text.data(), text.size());
  close(fd);
}

// After the first call of `name` (KELVO_FAULT_STALL_AFTER_CALL), until the test removes the
// marker.
void StallAfterCall(const char* name) {
  Faults& faults = TheFaults();
  if (faults.stalled_call == nullptr || strcmp(faults.stalled_call, name) != 0) return;
  if (faults.call_marker == nullptr || faults.call_stalled.exchange(true)) return;
  const int saved_errno = errno;
  WriteMarker(faults.call_marker);
  while (access(faults.call_marker, F_OK) == 0) poll(nullptr, 0, 10);
  errno = saved_errno;
}

// The next definition of `name` after this shim's: another preloaded library's, or the C
// library's.
template <class Function>
Function* Next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

// The stall's wake-up: the program's own handlers, each run behind Relay.
struct sigaction program_handlers[NSIG];
std::atomic<uint64_t> relayed{0};
int wake[2] = {-1, -1};

void Relay(int signal_number, siginfo_t* info, void* context) {
  const struct sigaction& handler = program_handlers[signal_number];
  if (handler.sa_flags & SA_SIGINFO) {
    handler.sa_sigaction(signal_number, info, context);
  } else {
    handler.sa_handler(signal_number);
  }
  relayed.fetch_add(1);
  (void)!syscall(SYS_write, wake[1], "", 1);
}

// Installed once, at the first stall, over the handlers the program has then; signals without
// a handler keep their default action, so they end the program at once.
void WrapHandlers() {
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) abort();
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    const bool handled = (current.sa_flags & SA_SIGINFO) ||
                         (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
    if (!handled) continue;
    program_handlers[signal_number] = current;
    struct sigaction relay = current;
    relay.sa_flags |= SA_SIGINFO;
    relay.sa_sigaction = Relay;
    sigaction(signal_number, &relay, nullptr);
  }
}

void MarkStall(const char* marker) {
  static std::once_flag once;
  std::call_once(once, [marker] {
    if (marker != nullptr) WriteMarker(marker);
  });
}

// -1 with EINTR once a signal was handled; 0 when a key or the marker's removal ended the stall
// (and every later one).
ssize_t Stall(Faults& faults) {
  static std::once_flag once;
  std::call_once(once, WrapHandlers);
  const uint64_t seen = relayed.load();
  MarkStall(faults.stall_marker);
  while (relayed.load() == seen) {
    pollfd woken[] = {{wake[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // The marker's removal wakes nothing, so it is looked for every 10 ms.
    poll(woken, faults.stall_until_key ? 2 : 1, faults.stall_until_unmarked ? 10 : -1);
    const bool unmarked = faults.stall_until_unmarked && access(faults.stall_marker, F_OK) != 0;
    if ((woken[1].revents & POLLIN) || unmarked) {
      faults.stall_over = true;
      return 0;
    }
  }
  char drained[16];
  while (syscall(SYS_read, wake[0], drained, sizeof drained) > 0) {
  }
  if (faults.woken_marker != nullptr) WriteMarker(faults.woken_marker);
  errno = EINTR;
  return -1;
}

// `transfer(n)` moves at most n bytes; the limits cut n so that no call crosses them.
template <class Transfer>
ssize_t LimitedWrite(int fd, size_t length, Transfer transfer) {
  Faults& faults = TheFaults();
  const bool faulty = faults.write_limit || faults.stall_after;
  if (length == 0 || !faulty || !CountedWrite(fd)) return transfer(length);
  const uint64_t so_far = faults.written.load();
  const bool stalls = faults.stall_after && !faults.stall_over;
  if (stalls && so_far >= *faults.stall_after && Stall(faults) != 0) return -1;
  const std::optional<uint64_t> stall_after = faults.stall_over ? std::nullopt : faults.stall_after;
  if (faults.write_limit && so_far >= *faults.write_limit) {
    errno = faults.write_errno;
    return -1;
  }
  for (const std::optional<uint64_t>& limit : {stall_after, faults.write_limit}) {
    if (limit && *limit - so_far < length) length = static_cast<size_t>(*limit - so_far);
  }
  const ssize_t moved = transfer(length);
  if (moved > 0) faults.written.fetch_add(static_cast<uint64_t>(moved));
  return moved;
}

template <class Transfer>
ssize_t LimitedRead(int fd, size_t length, Transfer transfer) {
  Faults& faults = TheFaults();
  if (length == 0 || !faults.read_limit || !Counted(fd)) return transfer(length);
  const uint64_t so_far = faults.read.load();
  if (so_far >= *faults.read_limit) {
    if (faults.read_ends) return 0;
    errno = EIO;
    return -1;
  }
  if (*faults.read_limit - so_far < length)
    length = static_cast<size_t>(*faults.read_limit - so_far);
  const ssize_t moved = transfer(length);
  if (moved > 0) faults.read.fetch_add(static_cast<uint64_t>(moved));
  return moved;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t length) {
  return LimitedWrite(fd, length, [&](size_t n) { return syscall(SYS_write, fd, bytes, n); });
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t length, off_t offset) {
  if (!Counted(fd)) return syscall(SYS_pwrite64, fd, bytes, length, offset);
  struct stat info;
  const int extend_errno = TheFaults().pwrite_extend_errno;
  if (extend_errno != 0 && fstat(fd, &info) == 0 &&
      offset + static_cast<off_t>(length) > info.st_size) {
    errno = extend_errno;
    return -1;
  }
  const ssize_t written = LimitedWrite(
      fd, length, [&](size_t n) { return syscall(SYS_pwrite64, fd, bytes, n, offset); });
  StallAfterCall("pwrite");
  return written;
}

extern "C" ssize_t read(int fd, void* bytes, size_t length) {
  return LimitedRead(fd, length, [&](size_t n) { return syscall(SYS_read, fd, bytes, n); });
}

extern "C" ssize_t pread(int fd, void* bytes, size_t length, off_t offset) {
  return LimitedRead(fd, length,
                     [&](size_t n) { return syscall(SYS_pread64, fd, bytes, n, offset); });
}

extern "C" int fsync(int fd) {
  Faults& faults = TheFaults();
  if (faults.fsync_errno != 0 && Counted(fd)) {
    errno = faults.fsync_errno;
    return -1;
  }
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    Trace("fsync directory");
    const bool fails = faults.directory_fsync_errno != 0 &&
                       faults.directory_fsyncs.fetch_add(1) >= faults.directory_fsync_skip;
    if (fails) {
      errno = faults.directory_fsync_errno;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

// glibc's own checks for the fortified calls, which end the program on an overflow.
extern "C" [[noreturn]] void __chk_fail();

extern "C" ssize_t __read_chk(int fd, void* bytes, size_t length, size_t buffer_length) {
  if (length > buffer_length) __chk_fail();
  return read(fd, bytes, length);
}

extern "C" ssize_t __pread_chk(int fd, void* bytes, size_t length, off_t offset,
                               size_t buffer_length) {
  if (length > buffer_length) __chk_fail();
  return pread(fd, bytes, length, offset);
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
  const int result = Next<int(int, off_t)>("ftruncate")(fd, length);
  Trace("ftruncate");
  StallAfterCall("ftruncate");
  return result;
}

extern "C" int renameat(int from_fd, const char* from, int to_fd, const char* to) noexcept {
  const int result = Next<int(int, const char*, int, const char*)>("renameat")(from_fd, from,
                                                                                to_fd, to);
  Trace(std::string("renameat ") + from + " " + to);
  StallAfterCall("renameat");
  return result;
}

extern "C" int renameat2(int from_fd, const char* from, int to_fd, const char* to,
                         unsigned int flags) noexcept {
  const int result = Next<int(int, const char*, int, const char*, unsigned int)>("renameat2")(
      from_fd, from, to_fd, to, flags);
  Trace(std::string("renameat2 ") + from + " " + to);
  StallAfterCall("renameat2");
  return result;
}

extern "C" int unlinkat(int directory, const char* path, int flags) noexcept {
  const int result = Next<int(int, const char*, int)>("unlinkat")(directory, path, flags);
  Trace(std::string("unlinkat ") + path);
  StallAfterCall("unlinkat");
  return result;
}

// std::filesystem opens a directory for its entries with openat(..., O_DIRECTORY).
extern "C" int openat(int directory, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list rest;
    va_start(rest, flags);
    mode = va_arg(rest, mode_t);
    va_end(rest);
  }
  const char* unreadable = TheFaults().unreadable_directory;
  // A directory held with O_PATH needs no read permission; "." of one is the directory itself.
  if (unreadable != nullptr && (flags & O_DIRECTORY) && !(flags & O_PATH)) {
    const std::string opened = strcmp(path, ".") == 0 ? PathOf(directory) : path;
    const size_t slash = opened.rfind('/');
    if (opened.substr(slash == std::string::npos ? 0 : slash + 1) == unreadable) {
      errno = EACCES;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_openat, directory, path, flags, mode));
}

// Never given a mode: FORTIFY passes only calls without O_CREAT or O_TMPFILE here.
extern "C" int __openat_2(int directory, const char* path, int flags) {
  if (flags & (O_CREAT | O_TMPFILE)) __chk_fail();
  return openat(directory, path, flags);
}
