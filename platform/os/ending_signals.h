#pragma once
// How the signals that end a program from outside (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM,
// the limits and the user's and real-time signals) end it: cleanly, at the next block it reads
// or writes or the next key it waits for. The handler only notes the signal; ending then removes
// every temporary output still pending, gives the terminal back and dies of the same signal, so
// that whoever started the program (a shell loop, a service manager) sees how it ended.

#include <functional>
#include <string>
#include <vector>

namespace kelvo {

// Installs the handlers, without SA_RESTART, so that a read or wait that blocks returns early
// and its loop gets to ask. A signal the program was started with ignored stays ignored.
// SIGPIPE and SIGXFSZ no longer end the program: the write fails with EPIPE or EFBIG instead,
// and is reported as any failed write.
void CatchEndingSignals();

// The signals CatchEndingSignals catches to end the program.
const std::vector<int>& EndingSignals();

// Ends the program as above once an ending signal has come; returns at once otherwise, and on
// a thread inside an EndingDeferred. Elsewhere the end first waits for every EndingDeferred.
void EndIfSignalled();

// Ends the program as SIGINT from outside would: the key that a raw terminal turns Ctrl-C
// into. Returns when SIGINT was ignored at the start, as the signal itself would be.
void EndAsInterrupted();

// What main returns: `exit_code`, unless an ending signal came after the last block or key
// looked for it; then, what was said flushed, the program ends by that signal.
int ExitCodeUnlessSignalled(int exit_code);

// Whether an ending signal has come, so that work the end waits for can cut itself short.
bool EndingSignalNoted();

// Work that must not be left half done, such as a file being deleted: while one lives, an ending
// signal does not end the program on its thread, and another thread that would end it waits
// until every one has ended. The work asks EndingSignalNoted() to cut itself short soundly; its
// end then ends the program if a signal came. One begun after the end has, never starts.
class EndingDeferred {
 public:
  EndingDeferred();
  ~EndingDeferred();
  EndingDeferred(const EndingDeferred&) = delete;
  EndingDeferred& operator=(const EndingDeferred&) = delete;
};

// Waits until `fd` is ready for `events` (as poll(2) has them), or has hung up or failed; an
// ending signal that comes meanwhile ends the program. For pipes and terminals, where a read or
// write may block in a thread the signal was not delivered to.
void AwaitDescriptor(int fd, short events);

// Creates `name_template` (ending in "XXXXXX", which is replaced) in the directory `directory_fd`
// with O_EXCL, mode 0600 and O_CLOEXEC, the file being removed should the program end by a
// signal before ForgetTemporaryFile. The descriptor must stay open until then. -1 with errno
// on failure.
int CreateTemporaryFile(int directory_fd, std::string& name_template);
void ForgetTemporaryFile(int directory_fd, const std::string& name);

// While it lives, an ending signal runs `restore` (in the thread that ends the program) before
// the process dies. One at a time: the program's terminal.
class TerminalRestoredOnEnd {
 public:
  explicit TerminalRestoredOnEnd(std::function<void()> restore);
  ~TerminalRestoredOnEnd();
  TerminalRestoredOnEnd(const TerminalRestoredOnEnd&) = delete;
  TerminalRestoredOnEnd& operator=(const TerminalRestoredOnEnd&) = delete;
};

}  // namespace kelvo
